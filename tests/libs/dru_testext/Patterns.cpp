// Every argument pattern an external function may have: up to four
// numbers or texts in any order, and five to sixteen numbers, each with a
// number and a text result. A text result describes the arguments received
// ("1.5,'abc',null"); a number result sums (i + 1) x the number, or
// (i + 1) x (1000 + length) for a text and -(i + 1) for a null text.
#include "tests/libs/dru_testext/Args.h"

TESTEXT_EXPORT double ext__n() { Args x; return x.Number(); }
TESTEXT_EXPORT const char* ext__t() { Args x; return x.Text(); }
TESTEXT_EXPORT double ext_n_n(double a0) { Args x; x.Put(a0); return x.Number(); }
TESTEXT_EXPORT const char* ext_n_t(double a0) { Args x; x.Put(a0); return x.Text(); }
TESTEXT_EXPORT double ext_t_n(const char* a0) { Args x; x.Put(a0); return x.Number(); }
TESTEXT_EXPORT const char* ext_t_t(const char* a0) { Args x; x.Put(a0); return x.Text(); }
TESTEXT_EXPORT double ext_nn_n(double a0, double a1) { Args x; x.Put(a0); x.Put(a1); return x.Number(); }
TESTEXT_EXPORT const char* ext_nn_t(double a0, double a1) { Args x; x.Put(a0); x.Put(a1); return x.Text(); }
TESTEXT_EXPORT double ext_nt_n(double a0, const char* a1) { Args x; x.Put(a0); x.Put(a1); return x.Number(); }
TESTEXT_EXPORT const char* ext_nt_t(double a0, const char* a1) { Args x; x.Put(a0); x.Put(a1); return x.Text(); }
TESTEXT_EXPORT double ext_tn_n(const char* a0, double a1) { Args x; x.Put(a0); x.Put(a1); return x.Number(); }
TESTEXT_EXPORT const char* ext_tn_t(const char* a0, double a1) { Args x; x.Put(a0); x.Put(a1); return x.Text(); }
TESTEXT_EXPORT double ext_tt_n(const char* a0, const char* a1) { Args x; x.Put(a0); x.Put(a1); return x.Number(); }
TESTEXT_EXPORT const char* ext_tt_t(const char* a0, const char* a1) { Args x; x.Put(a0); x.Put(a1); return x.Text(); }
TESTEXT_EXPORT double ext_nnn_n(double a0, double a1, double a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Number(); }
TESTEXT_EXPORT const char* ext_nnn_t(double a0, double a1, double a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Text(); }
TESTEXT_EXPORT double ext_nnt_n(double a0, double a1, const char* a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Number(); }
TESTEXT_EXPORT const char* ext_nnt_t(double a0, double a1, const char* a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Text(); }
TESTEXT_EXPORT double ext_ntn_n(double a0, const char* a1, double a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Number(); }
TESTEXT_EXPORT const char* ext_ntn_t(double a0, const char* a1, double a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Text(); }
TESTEXT_EXPORT double ext_ntt_n(double a0, const char* a1, const char* a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Number(); }
TESTEXT_EXPORT const char* ext_ntt_t(double a0, const char* a1, const char* a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Text(); }
TESTEXT_EXPORT double ext_tnn_n(const char* a0, double a1, double a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Number(); }
TESTEXT_EXPORT const char* ext_tnn_t(const char* a0, double a1, double a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Text(); }
TESTEXT_EXPORT double ext_tnt_n(const char* a0, double a1, const char* a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Number(); }
TESTEXT_EXPORT const char* ext_tnt_t(const char* a0, double a1, const char* a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Text(); }
TESTEXT_EXPORT double ext_ttn_n(const char* a0, const char* a1, double a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Number(); }
TESTEXT_EXPORT const char* ext_ttn_t(const char* a0, const char* a1, double a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Text(); }
TESTEXT_EXPORT double ext_ttt_n(const char* a0, const char* a1, const char* a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Number(); }
TESTEXT_EXPORT const char* ext_ttt_t(const char* a0, const char* a1, const char* a2) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); return x.Text(); }
TESTEXT_EXPORT double ext_nnnn_n(double a0, double a1, double a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_nnnn_t(double a0, double a1, double a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_nnnt_n(double a0, double a1, double a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_nnnt_t(double a0, double a1, double a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_nntn_n(double a0, double a1, const char* a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_nntn_t(double a0, double a1, const char* a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_nntt_n(double a0, double a1, const char* a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_nntt_t(double a0, double a1, const char* a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_ntnn_n(double a0, const char* a1, double a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_ntnn_t(double a0, const char* a1, double a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_ntnt_n(double a0, const char* a1, double a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_ntnt_t(double a0, const char* a1, double a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_nttn_n(double a0, const char* a1, const char* a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_nttn_t(double a0, const char* a1, const char* a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_nttt_n(double a0, const char* a1, const char* a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_nttt_t(double a0, const char* a1, const char* a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_tnnn_n(const char* a0, double a1, double a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_tnnn_t(const char* a0, double a1, double a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_tnnt_n(const char* a0, double a1, double a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_tnnt_t(const char* a0, double a1, double a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_tntn_n(const char* a0, double a1, const char* a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_tntn_t(const char* a0, double a1, const char* a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_tntt_n(const char* a0, double a1, const char* a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_tntt_t(const char* a0, double a1, const char* a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_ttnn_n(const char* a0, const char* a1, double a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_ttnn_t(const char* a0, const char* a1, double a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_ttnt_n(const char* a0, const char* a1, double a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_ttnt_t(const char* a0, const char* a1, double a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_tttn_n(const char* a0, const char* a1, const char* a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_tttn_t(const char* a0, const char* a1, const char* a2, double a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_tttt_n(const char* a0, const char* a1, const char* a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Number(); }
TESTEXT_EXPORT const char* ext_tttt_t(const char* a0, const char* a1, const char* a2, const char* a3) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); return x.Text(); }
TESTEXT_EXPORT double ext_n5_n(double a0, double a1, double a2, double a3, double a4) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); return x.Number(); }
TESTEXT_EXPORT const char* ext_n5_t(double a0, double a1, double a2, double a3, double a4) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); return x.Text(); }
TESTEXT_EXPORT double ext_n6_n(double a0, double a1, double a2, double a3, double a4, double a5) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); return x.Number(); }
TESTEXT_EXPORT const char* ext_n6_t(double a0, double a1, double a2, double a3, double a4, double a5) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); return x.Text(); }
TESTEXT_EXPORT double ext_n7_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); return x.Number(); }
TESTEXT_EXPORT const char* ext_n7_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); return x.Text(); }
TESTEXT_EXPORT double ext_n8_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); return x.Number(); }
TESTEXT_EXPORT const char* ext_n8_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); return x.Text(); }
TESTEXT_EXPORT double ext_n9_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); return x.Number(); }
TESTEXT_EXPORT const char* ext_n9_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); return x.Text(); }
TESTEXT_EXPORT double ext_n10_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); return x.Number(); }
TESTEXT_EXPORT const char* ext_n10_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); return x.Text(); }
TESTEXT_EXPORT double ext_n11_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); return x.Number(); }
TESTEXT_EXPORT const char* ext_n11_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); return x.Text(); }
TESTEXT_EXPORT double ext_n12_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); return x.Number(); }
TESTEXT_EXPORT const char* ext_n12_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); return x.Text(); }
TESTEXT_EXPORT double ext_n13_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); x.Put(a12); return x.Number(); }
TESTEXT_EXPORT const char* ext_n13_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); x.Put(a12); return x.Text(); }
TESTEXT_EXPORT double ext_n14_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); x.Put(a12); x.Put(a13); return x.Number(); }
TESTEXT_EXPORT const char* ext_n14_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); x.Put(a12); x.Put(a13); return x.Text(); }
TESTEXT_EXPORT double ext_n15_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13, double a14) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); x.Put(a12); x.Put(a13); x.Put(a14); return x.Number(); }
TESTEXT_EXPORT const char* ext_n15_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13, double a14) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); x.Put(a12); x.Put(a13); x.Put(a14); return x.Text(); }
TESTEXT_EXPORT double ext_n16_n(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13, double a14, double a15) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); x.Put(a12); x.Put(a13); x.Put(a14); x.Put(a15); return x.Number(); }
TESTEXT_EXPORT const char* ext_n16_t(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10, double a11, double a12, double a13, double a14, double a15) { Args x; x.Put(a0); x.Put(a1); x.Put(a2); x.Put(a3); x.Put(a4); x.Put(a5); x.Put(a6); x.Put(a7); x.Put(a8); x.Put(a9); x.Put(a10); x.Put(a11); x.Put(a12); x.Put(a13); x.Put(a14); x.Put(a15); return x.Text(); }
