// Arithmetic, comparison and conversion instructions.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/VM_Internal.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
enum WorkType : uint8_t { kD = 0, kF = 1, kI = 2, kL = 3, kB = 4, kS = 6, kP = 10, kU = 11, kNone = 15 };

struct Operand {
  uint8_t type;
  double d;
  int32_t i;
  int64_t l;
  RefString* s;
  void* p;
};

enum Op { kMul, kDiv, kRem, kMod, kAdd, kSub, kAnd, kOr, kXor, kShl, kShr };
const char* const kOpNames[] = {"DoMul", "DoDiv", "DoRem", "DoMod", "DoAdd", "DoSub",
                                "DoAnd", "DoOr",  "DoXor", "DoShl", "DoShr"};

const char* StringText(const RefString* s) { return s && s->m_pText ? s->m_pText : ""; }

double StringToNumber(Op op, RefString* s, VMContext* ctx) {
  double d = 0.0;
  const char* text = StringText(s);
  if (!String_ToReal(text, &d)) {
    Error_Report("unable to convert string \"%s\" to float", text);
    Error_ReportFatal(ctx, "%s :: Execution Engine - Cannot operate on string type", kOpNames[op]);
  }
  if (s) RefString_Release(s);
  return d;
}

// The bare texts of mul, the prefixed ones of the others.
void OperandFatal(Op op, int side, const char* what, VMContext* ctx) {
  if (op == kMul) {
    Error_ReportFatal(ctx, "%s", what);
  } else if (op == kShl && side == 1) {
    Error_ReportFatal(ctx, "DoShl :: %s", what);
  } else {
    Error_ReportFatal(ctx, "%s :%d: %s", kOpNames[op], side, what);
  }
}

// Reads one operand of a two-operand operator; returns its size.
int32_t ReadOperand(Op op, int side, uint32_t type, uint8_t* p, Operand* out, VMContext* ctx) {
  bool keepString = op == kAdd || op == kMul;
  switch (type) {
    case kD: out->type = kD; out->d = VM_Read<double>(p); return 8;
    case kF: out->type = kD; out->d = VM_Read<float>(p); return 4;
    case kI: out->type = kI; out->i = VM_Read<int32_t>(p); return 4;
    case kL: out->type = kL; out->l = VM_Read<int64_t>(p); return 8;
    case kB: out->type = kB; out->i = VM_Read<int32_t>(p); return 4;
    case kS: {
      RefString* s = VM_Read<RefString*>(p);
      if (keepString) {
        out->type = kS;
        out->s = s;
      } else {
        out->type = kD;
        out->d = StringToNumber(op, s, ctx);
      }
      return 8;
    }
    case 5: {
      RValue* v = reinterpret_cast<RValue*>(p);
      switch (v->kind & KIND_MASK) {
        case VALUE_REAL: out->type = kD; out->d = v->val; break;
        case VALUE_BOOL: out->type = kD; out->d = v->val; break;
        case VALUE_INT32: out->type = kI; out->i = v->v32; break;
        case VALUE_INT64: out->type = kL; out->l = v->v64; break;
        case VALUE_STRING:
          if (keepString) {
            out->type = kS;
            out->s = v->pStr;  // the value's reference moves to the operand
          } else {
            out->type = kD;
            out->d = StringToNumber(op, v->pStr, ctx);
          }
          v->kind = VALUE_UNDEFINED;
          break;
        case VALUE_ARRAY: out->type = kNone; OperandFatal(op, side, "illegal array use", ctx); break;
        case VALUE_PTR: out->type = kNone; OperandFatal(op, side, "illegal pointer use", ctx); break;
        case VALUE_UNDEFINED: out->type = kNone; OperandFatal(op, side, "undefined value", ctx); break;
        default:
          out->type = kNone;
          OperandFatal(op, side, op == kMul ? "Variable is malformed" : "Malformed variable", ctx);
          break;
      }
      return 16;
    }
    default:
      out->type = kNone;
      return 0;
  }
}

double AsDouble(const Operand& o) {
  switch (o.type) {
    case kD: return o.d;
    case kL: return static_cast<double>(o.l);
    default: return static_cast<double>(o.i);
  }
}
int64_t AsLong(const Operand& o) {
  switch (o.type) {
    case kD: return static_cast<int64_t>(o.d);
    case kL: return o.l;
    default: return o.i;
  }
}

struct Result {
  uint8_t type = kNone;  // kD, kI, kL, kS, kB
  double d = 0;
  int32_t i = 0;
  int64_t l = 0;
  RefString* s = nullptr;
};

RefString* StringRecordOf(RValue* v) {
  RefString* s = v->pStr;
  v->kind = VALUE_UNDEFINED;
  return s;
}

bool IsZeroTruncated(const Operand& o) {
  if (o.type == kD) return std::trunc(std::fabs(o.d)) == 0.0;
  return AsLong(o) == 0;
}

// The operation by the retyped pair; false for a pair not listed.
bool Compute(Op op, uint32_t word, const Operand& a, const Operand& b, Result* r, VMContext* ctx) {
  uint8_t ta = a.type, tb = b.type;
  bool aNum = ta == kD || ta == kI || ta == kL, bNum = tb == kD || tb == kI || tb == kL;
  bool anyD = ta == kD || tb == kD;
  bool anyL = ta == kL || tb == kL;
  switch (op) {
    case kAdd:
    case kSub:
    case kMul:
      if (op == kAdd && ta == kS && tb == kS) {
        RValue left, right;
        left.kind = VALUE_STRING; left.flags = 0; left.pStr = a.s;
        right.kind = VALUE_STRING; right.flags = 0; right.pStr = b.s;
        String_Concat(&left, &right);
        RValue_Destroy(&right);
        r->type = kS;
        r->s = StringRecordOf(&left);
        return true;
      }
      if (tb == kS && (ta == kD || ta == kI || ta == kL)) {
        if (op == kMul) {
          if (ta == kL) return false;
          RValue left, right;
          RValue_InitReal(&left, static_cast<double>(static_cast<int32_t>(AsDouble(a))));
          left.flags = 0;
          right.kind = VALUE_STRING; right.flags = 0; right.pStr = b.s;
          String_Repeat(&left, &right);
          RValue_Destroy(&right);
          RValue& out = left;
          r->type = kS;
          r->s = StringRecordOf(&out);
          return true;
        }
        if (op != kAdd) return false;
        const char* text = StringText(b.s);
        if (ta == kD) {
          double v = 0;
          String_ToReal(text, &v);
          r->type = kD;
          r->d = a.d + static_cast<double>(static_cast<int32_t>(v));
        } else {
          int64_t v = 0;
          if (!String_ToInt64(text, &v)) Error_Report("unable to convert string \"%s\" to int64", text);
          if (ta == kI) {
            r->type = kI;
            r->i = static_cast<int32_t>(static_cast<uint32_t>(a.i) + static_cast<uint32_t>(static_cast<int32_t>(v)));
          } else {
            r->type = kL;
            r->l = a.l + v;
          }
        }
        if (b.s) RefString_Release(b.s);
        return true;
      }
      if (!aNum || !bNum) return false;
      if (anyD) {
        if (ta == kL && tb == kL) return false;
        double x = AsDouble(a), y = AsDouble(b);
        r->type = kD;
        r->d = op == kAdd ? x + y : op == kSub ? x - y : x * y;
      } else if (anyL) {
        int64_t x = AsLong(a), y = AsLong(b);
        r->type = kL;
        r->l = static_cast<int64_t>(op == kAdd ? static_cast<uint64_t>(x) + static_cast<uint64_t>(y)
                                    : op == kSub ? static_cast<uint64_t>(x) - static_cast<uint64_t>(y)
                                                 : static_cast<uint64_t>(x) * static_cast<uint64_t>(y));
      } else {
        uint32_t x = static_cast<uint32_t>(a.i), y = static_cast<uint32_t>(b.i);
        r->type = kI;
        r->i = static_cast<int32_t>(op == kAdd ? x + y : op == kSub ? x - y : x * y);
      }
      return true;
    case kDiv:
      if (!aNum || !bNum) return false;
      if (anyD) {
        if (ta == kL && tb == kL) return false;
        r->type = kD;
        r->d = AsDouble(a) / AsDouble(b);
      } else if (anyL) {
        int64_t y = AsLong(b);
        if (y == 0) { Error_ReportFatal(ctx, "DoDiv :: Divide by zero"); return true; }
        int64_t x = AsLong(a);
        r->type = kL;
        r->l = (y == -1) ? static_cast<int64_t>(0 - static_cast<uint64_t>(x)) : x / y;
      } else {
        if (b.i == 0) { Error_ReportFatal(ctx, "DoDiv :: Divide by zero"); return true; }
        r->type = kI;
        r->i = b.i == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a.i)) : a.i / b.i;
      }
      return true;
    case kRem: {
      if (!aNum || !bNum) return false;
      if (IsZeroTruncated(b)) { Error_ReportFatal(ctx, "DoRem :: Divide by zero"); return true; }
      int64_t x = AsLong(a), y = AsLong(b);
      int64_t q = y == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(x)) : x / y;
      if (tb == kL) {
        r->type = kL; r->l = q;
      } else if (ta == kD || tb == kD) {
        r->type = kD; r->d = static_cast<double>(q);
      } else if (ta == kL) {
        r->type = kL; r->l = q;
      } else {
        r->type = kI; r->i = static_cast<int32_t>(q);
      }
      return true;
    }
    case kMod:
      if (!aNum || !bNum) return false;
      if (anyD && !(ta == kL && tb == kL)) {
        if ((tb == kD && std::fabs(b.d) < 1e-10) || (tb != kD && AsLong(b) == 0)) {
          Error_ReportFatal(ctx, "DoMod :: Divide by zero");
          return true;
        }
        r->type = kD;
        r->d = std::fmod(AsDouble(a), AsDouble(b));
      } else {
        int64_t y = AsLong(b);
        if (y == 0) { Error_ReportFatal(ctx, "DoMod :: Divide by zero"); return true; }
        int64_t x = AsLong(a);
        int64_t m = y == -1 ? 0 : x % y;
        if (anyL) { r->type = kL; r->l = m; } else { r->type = kI; r->i = static_cast<int32_t>(m); }
      }
      return true;
    case kAnd:
    case kOr:
    case kXor:
      if (ta == kB && tb == kB) {
        bool x = a.i != 0, y = b.i != 0;
        r->type = kB;
        r->i = op == kAnd ? (x && y) : op == kOr ? (x || y) : (x != y);
        return true;
      }
      if ((ta == kB && tb == kD) || (ta == kD && tb == kB)) {
        if (op == kXor) return false;
        int64_t x = AsLong(a), y = AsLong(b);
        r->type = kD;
        r->d = static_cast<double>(op == kAnd ? (x & y) : (x | y));
        return true;
      }
      if (!aNum || !bNum) return false;
      {
        int64_t x = AsLong(a), y = AsLong(b);
        int64_t v = op == kAnd ? (x & y) : op == kOr ? (x | y) : (x ^ y);
        if (anyL) { r->type = kL; r->l = v; }
        else if (anyD) { r->type = kD; r->d = static_cast<double>(v); }
        else { r->type = kI; r->i = static_cast<int32_t>(v); }
      }
      return true;
    case kShl:
    case kShr: {
      if (!aNum || !bNum) return false;
      bool clearTop = (word & 0x8000u) != 0 && op == kShr;
      if (ta == kI && (tb == kI || tb == kD)) {
        uint32_t n = static_cast<uint32_t>(AsLong(b)) & 31;
        int32_t v = op == kShl ? static_cast<int32_t>(static_cast<uint32_t>(a.i) << n) : (a.i >> n);
        if (clearTop) v &= 0x7fffffff;
        if (tb == kI) { r->type = kI; r->i = v; } else { r->type = kD; r->d = v; }
        return true;
      }
      uint64_t n = static_cast<uint64_t>(AsLong(b)) & 63;
      int64_t x = AsLong(a);
      int64_t v = op == kShl ? static_cast<int64_t>(static_cast<uint64_t>(x) << n) : (x >> n);
      if (clearTop) v &= INT64_MAX;
      if (anyL) { r->type = kL; r->l = v; } else { r->type = kD; r->d = static_cast<double>(v); }
      return true;
    }
  }
  return false;
}

uint8_t* TwoOperands(Op op, uint32_t word, uint8_t* sp, VMContext* ctx) {
  uint32_t t1 = (word >> 16) & 15, t2 = (word >> 20) & 15;
  Operand right{}, left{};
  int32_t rs = ReadOperand(op, 1, t1, sp, &right, ctx);
  if (right.type == kNone) return sp + rs;
  int32_t ls = ReadOperand(op, 2, t2, sp + rs, &left, ctx);
  if (left.type == kNone) return sp + rs + ls;
  Result r;
  if (!Compute(op, word, left, right, &r, ctx)) {
    if (op == kSub)
      Error_ReportFatal(ctx, "DoSub:: Execution Error");
    else
      Error_ReportFatal(ctx, "%s :: Execution Error", kOpNames[op]);
    return sp + rs + ls;
  }
  if (r.type == kNone) return sp + rs + ls;  // a fatal report that returned
  uint8_t* base = sp + rs + ls;
  if (t1 == 5 || t2 == 5) {
    RValue* v = reinterpret_cast<RValue*>(base - 16);
    v->flags = 0;
    switch (r.type) {
      case kI: v->kind = VALUE_INT32; v->v64 = 0; v->v32 = r.i; break;
      case kL: v->kind = VALUE_INT64; v->v64 = r.l; break;
      case kS: v->kind = VALUE_STRING; v->pStr = r.s; break;
      case kB: v->kind = VALUE_BOOL; v->val = r.i ? 1.0 : 0.0; break;
      default: v->kind = VALUE_REAL; v->val = r.d; break;
    }
    return base - 16;
  }
  bool small = (t1 == kI && t2 == kI) || (op == kAdd && t2 == kI && t1 == kS) ||
               ((op == kAnd || op == kOr || op == kXor) && t1 == kB && t2 == kB);
  if (small) {
    VM_Write<int32_t>(base - 4, r.type == kL ? static_cast<int32_t>(r.l)
                                : r.type == kD ? static_cast<int32_t>(r.d) : r.i);
    return base - 4;
  }
  switch (r.type) {
    case kL: VM_Write<int64_t>(base - 8, r.l); break;
    case kS: VM_Write<RefString*>(base - 8, r.s); break;
    case kI: case kB: VM_Write<double>(base - 8, r.i); break;
    default: VM_Write<double>(base - 8, r.d); break;
  }
  return base - 8;
}
}  // namespace

uint8_t* DoMul(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kMul, w, sp, c); }
uint8_t* DoDiv(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kDiv, w, sp, c); }
uint8_t* DoRem(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kRem, w, sp, c); }
uint8_t* DoMod(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kMod, w, sp, c); }
uint8_t* DoAdd(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kAdd, w, sp, c); }
uint8_t* DoSub(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kSub, w, sp, c); }
uint8_t* DoAnd(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kAnd, w, sp, c); }
uint8_t* DoOr(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kOr, w, sp, c); }
uint8_t* DoXor(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kXor, w, sp, c); }
uint8_t* DoShl(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kShl, w, sp, c); }
uint8_t* DoShr(uint32_t w, uint8_t* sp, const uint8_t*, VMContext* c) { return TwoOperands(kShr, w, sp, c); }

// ---------------------------------------------------------------------------
// Unary operators

namespace {
uint8_t* StringToRealItem(const char* name, uint8_t* sp, bool complement, VMContext* ctx) {
  RefString* s = VM_Read<RefString*>(sp);
  double d = 0.0;
  const char* text = StringText(s);
  if (!String_ToReal(text, &d)) {
    Error_Report("unable to convert string \"%s\" to float", text);
    Error_ReportFatal(ctx, "%s :: Execution Engine - Cannot operate on string type", name);
  }
  if (s) RefString_Release(s);
  RValue* v = reinterpret_cast<RValue*>(sp - 8);
  v->flags = 0;
  RValue_InitReal(v, complement ? static_cast<double>(~static_cast<int64_t>(d)) : -d);
  return sp - 8;
}
}  // namespace

// The number a string operand of a unary instruction stands for; a text
// that is no number is reported and is fatal.
double UnaryStringOperand(const char* handler, const RValue* v, VMContext* ctx) {
  double d = 0.0;
  const char* text = StringText(v->pStr);
  if (!String_ToReal(text, &d)) {
    Error_Report("unable to convert string \"%s\" to float", text);
    Error_ReportFatal(ctx, "%s :: Execution Engine - Cannot operate on string type", handler);
  }
  return d;
}

uint8_t* DoNeg(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  switch ((word >> 16) & 15) {
    case kD: VM_Write<double>(sp, -VM_Read<double>(sp)); break;
    case kF: VM_Write<float>(sp, -VM_Read<float>(sp)); break;
    case kI: case kB: VM_Write<int32_t>(sp, static_cast<int32_t>(0u - VM_Read<uint32_t>(sp))); break;
    case kL: VM_Write<int64_t>(sp, static_cast<int64_t>(0u - VM_Read<uint64_t>(sp))); break;
    case kS: return StringToRealItem("DoNeg", sp, false, ctx);
    case 5: {
      RValue* v = reinterpret_cast<RValue*>(sp);
      switch (v->kind & KIND_MASK) {
        case VALUE_REAL: case VALUE_BOOL: v->val = -v->val; break;
        case VALUE_INT32: v->v32 = static_cast<int32_t>(0u - static_cast<uint32_t>(v->v32)); break;
        case VALUE_INT64: v->v64 = static_cast<int64_t>(0u - static_cast<uint64_t>(v->v64)); break;
        case VALUE_STRING: {
          double d = UnaryStringOperand("DoNeg", v, ctx);
          RValue_Destroy(v);
          RValue_InitReal(v, -d);
          break;
        }
        case VALUE_ARRAY: Error_ReportFatal(ctx, "DoNeg :1: illegal array use"); break;
        case VALUE_PTR: Error_ReportFatal(ctx, "DoNeg :1: illegal pointer use"); break;
        case VALUE_UNDEFINED: Error_ReportFatal(ctx, "DoNeg :1: undefined value"); break;
        case VALUE_REF: Error_ReportFatal(ctx, "DoNeg :1: illegal reference use"); break;
        default: Error_ReportFatal(ctx, "DoNeg :1: Malformed variable"); break;
      }
      break;
    }
    default: break;
  }
  return sp;
}

uint8_t* DoNot(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  switch ((word >> 16) & 15) {
    case kD: VM_Write<double>(sp, static_cast<double>(~static_cast<int64_t>(VM_Read<double>(sp)))); break;
    case kF: VM_Write<float>(sp, static_cast<float>(~static_cast<int32_t>(VM_Read<float>(sp)))); break;
    case kI: VM_Write<int32_t>(sp, ~VM_Read<int32_t>(sp)); break;
    case kL: VM_Write<int64_t>(sp, ~VM_Read<int64_t>(sp)); break;
    case kB: VM_Write<int32_t>(sp, VM_Read<int32_t>(sp) == 0 ? 1 : 0); break;
    case kS: return StringToRealItem("DoNot", sp, true, ctx);
    case 5: {
      RValue* v = reinterpret_cast<RValue*>(sp);
      switch (v->kind & KIND_MASK) {
        case VALUE_REAL: case VALUE_BOOL: v->val = static_cast<double>(~static_cast<int64_t>(v->val)); break;
        case VALUE_INT32: v->v32 = ~v->v32; break;
        case VALUE_INT64: v->v64 = ~v->v64; break;
        case VALUE_STRING: {
          double d = UnaryStringOperand("DoNot", v, ctx);
          RValue_Destroy(v);
          RValue_InitReal(v, static_cast<double>(~static_cast<int64_t>(d)));
          break;
        }
        case VALUE_ARRAY: Error_ReportFatal(ctx, "DoNot :: illegal array use"); break;
        default: Error_ReportFatal(ctx, "DoNot :: Malformed variable"); break;
      }
      break;
    }
    default: break;
  }
  return sp;
}

// ---------------------------------------------------------------------------
// Comparison

namespace {
// Reads a comparison operand; a variable keeps its reference (released by
// the caller).
int32_t ReadCompareOperand(int side, uint32_t type, uint8_t* p, Operand* out, VMContext* ctx) {
  switch (type) {
    case kD: out->type = kD; out->d = VM_Read<double>(p); return 8;
    case kF: out->type = kD; out->d = VM_Read<float>(p); return 4;
    case kI: out->type = kI; out->i = VM_Read<int32_t>(p); return 4;
    case kL: out->type = kL; out->l = VM_Read<int64_t>(p); return 8;
    case kB: out->type = kB; out->i = VM_Read<int32_t>(p); return 4;
    case kS: out->type = kS; out->s = VM_Read<RefString*>(p); return 8;
    case 5: {
      RValue* v = reinterpret_cast<RValue*>(p);
      switch (v->kind & KIND_MASK) {
        case VALUE_REAL: case VALUE_BOOL: out->type = kD; out->d = v->val; break;
        case VALUE_STRING: out->type = kS; out->s = v->pStr; break;
        case VALUE_ARRAY: out->type = kP; out->p = v->pArr; out->i = 1; break;
        case VALUE_OBJECT: case VALUE_PTR: out->type = kP; out->p = v->ptr; out->i = 0; break;
        case VALUE_UNDEFINED: out->type = kU; break;
        case VALUE_INT32: out->type = kI; out->i = v->v32; break;
        case VALUE_REF: out->type = kI; out->i = static_cast<int32_t>(v->v64); break;
        case VALUE_INT64: out->type = kL; out->l = v->v64; break;
        default:
          out->type = kNone;
          Error_ReportFatal(ctx, "DoSet :%d: Malformed variable", side);
          break;
      }
      return 16;
    }
    default: out->type = kNone; return VM_ItemSize(type);
  }
}

template <typename T>
bool CompareExact(T a, T b, int kind) {
  switch (kind) {
    case 1: return a < b;
    case 2: return a <= b;
    case 3: return a == b;
    case 4: return a != b;
    case 5: return a >= b;
    case 6: return a > b;
    default: return false;
  }
}

bool Compare(const Operand& a, const Operand& b, int kind, VMContext* ctx) {
  bool ordering = kind == 1 || kind == 2 || kind == 5 || kind == 6;
  uint8_t ta = a.type, tb = b.type;
  if (ordering && ((ta == kP && a.i == 1 && tb != kP && tb != kU) || (tb == kP && b.i == 1 && ta != kP && ta != kU))) {
    Error_ReportFatal(ctx, "illegal array use");
    return false;
  }
  auto isNum = [](uint8_t t) { return t == kD || t == kI || t == kL || t == kB; };
  if (isNum(ta) && isNum(tb)) {
    bool aInt = ta == kI || ta == kL || ta == kB, bInt = tb == kI || tb == kL || tb == kB;
    if (aInt && bInt) return CompareExact<int64_t>(AsLong(a), AsLong(b), kind);
    double x = AsDouble(a), y = AsDouble(b);
    double diff = x - y;
    if (std::isnan(diff) && std::isinf(x) && std::isinf(y)) diff = 0;
    return VM_CompareDifference(diff, kind);
  }
  if (ta == kS && tb == kS) {
    const char* x = StringText(a.s);
    const char* y = StringText(b.s);
    if (kind == 3 || kind == 4) {
      bool same = a.s == b.s || (strlen(x) == strlen(y) && strcmp(x, y) == 0);
      return kind == 3 ? same : !same;
    }
    int c = strcmp(x, y);
    return CompareExact<int>(c, 0, kind);
  }
  if ((ta == kS && isNum(tb)) || (isNum(ta) && tb == kS)) {
    const Operand& str = ta == kS ? a : b;
    const Operand& num = ta == kS ? b : a;
    const char* text = StringText(str.s);
    bool failed = false;
    Operand converted{};
    if (num.type == kB) {
      converted.type = kI;
      converted.i = String_ToBoolChecked(text, ordering, &failed) ? 1 : 0;
    } else if (num.type == kD) {
      converted.type = kD;
      converted.d = String_ToRealChecked(text, ordering, &failed);
    } else {
      converted.type = kL;
      converted.l = String_ToInt64Checked(text, ordering, &failed);
    }
    if (failed && !ordering) return kind == 4;
    Operand n = num;
    if (n.type == kB) n.type = kI;
    return ta == kS ? Compare(converted, n, kind, ctx) : Compare(n, converted, kind, ctx);
  }
  if (ta == kP && tb == kP) return CompareExact<uintptr_t>(reinterpret_cast<uintptr_t>(a.p),
                                                          reinterpret_cast<uintptr_t>(b.p), kind);
  if (ta == kU && tb == kU) return kind == 3 || kind == 2 || kind == 5;
  return kind == 4;
}

void ReleaseCompareItem(uint32_t type, uint8_t* p) {
  if (type == 5)
    RValue_Destroy(reinterpret_cast<RValue*>(p));
  else if (type == kS) {
    RefString* s = VM_Read<RefString*>(p);
    if (s) RefString_Release(s);
  }
}
}  // namespace

uint8_t* DoSet(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  uint32_t t1 = (word >> 16) & 15, t2 = (word >> 20) & 15;
  int kind = static_cast<int>((word >> 8) & 15);
  Operand right{}, left{};
  int32_t rs = ReadCompareOperand(1, t1, sp, &right, ctx);
  int32_t ls = ReadCompareOperand(2, t2, sp + rs, &left, ctx);
  bool result = right.type != kNone && left.type != kNone && Compare(left, right, kind, ctx);
  ReleaseCompareItem(t1, sp);
  ReleaseCompareItem(t2, sp + rs);
  uint8_t* top = sp + rs + ls - 4;
  VM_Write<int32_t>(top, result ? 1 : 0);
  return top;
}

// ---------------------------------------------------------------------------
// Conversion

uint8_t* DoConvIntToVarFast(uint32_t, uint8_t* sp, const uint8_t*, VMContext*) {
  int32_t i = VM_Read<int32_t>(sp);
  RValue* v = reinterpret_cast<RValue*>(sp - 12);
  v->flags = 0;
  RValue_InitReal(v, static_cast<double>(i));
  return sp - 12;
}

uint8_t* DoConv(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  uint32_t source = (word >> 16) & 15, target = (word >> 20) & 15;
  Operand o{};
  int32_t size = VM_ItemSize(source);
  RValue* variable = nullptr;
  RValue held;
  switch (source) {
    case kD: o.type = kD; o.d = VM_Read<double>(sp); break;
    case kF: o.type = kF; o.d = VM_Read<float>(sp); break;
    case kI: o.type = kI; o.i = VM_Read<int32_t>(sp); break;
    case kL: o.type = kL; o.l = VM_Read<int64_t>(sp); break;
    case kB: o.type = kB; o.i = VM_Read<int32_t>(sp); break;
    case kS: o.type = kS; o.s = VM_Read<RefString*>(sp); break;
    case 5: {
      // The result may overlap the value's slot: work on a copy.
      held = *reinterpret_cast<RValue*>(sp);
      variable = &held;
      switch (variable->kind & KIND_MASK) {
        case VALUE_REAL: case VALUE_BOOL: o.type = kD; o.d = variable->val; break;
        case VALUE_STRING: o.type = kS; o.s = variable->pStr; break;
        case VALUE_INT32: o.type = kI; o.i = variable->v32; break;
        case VALUE_REF: o.type = kI; o.i = static_cast<int32_t>(variable->v64); break;
        case VALUE_INT64: o.type = kL; o.l = variable->v64; break;
        case VALUE_PTR: case VALUE_OBJECT: o.type = kP; o.p = variable->ptr; break;
        case VALUE_UNDEFINED: case VALUE_NULL:
          if (target == kB) { o.type = kB; o.i = 0; break; }
          Error_ReportFatal(ctx, "DoConv :1: illegal undefined/null use");
          return sp;
        case VALUE_ARRAY: Error_ReportFatal(ctx, "DoConv :1: illegal array use"); return sp;
        case VALUE_UNSET: Error_ReportFatal(ctx, "DoConv :1: Could not find variable"); return sp;
        default: Error_ReportFatal(ctx, "DoConv :1: Malformed variable"); return sp;
      }
      break;
    }
    default: Error_ReportFatal(ctx, "DoConv :: Execution Error"); return sp;
  }
  // A string source: the variable keeps its reference until released below;
  // a raw string item gives its reference up when consumed.
  const char* text = o.type == kS ? StringText(o.s) : nullptr;
  bool consumeString = o.type == kS;
  uint8_t* base = sp + size;
  uint8_t* top = base;
  switch (target) {
    case kD:
    case kF: {
      double d;
      switch (o.type) {
        case kD: case kF: d = o.d; break;
        case kL: d = static_cast<double>(o.l); break;
        case kI: case kB: d = o.i; break;
        case kP: d = static_cast<double>(reinterpret_cast<uintptr_t>(o.p)); break;
        default: {
          bool failed = false;
          d = String_ToRealChecked(text, true, &failed);
        }
      }
      if (target == kD) { top = base - 8; VM_Write<double>(top, d); }
      else { top = base - 4; VM_Write<float>(top, static_cast<float>(d)); }
      break;
    }
    case kI:
    case kL: {
      int64_t l;
      switch (o.type) {
        case kD: case kF: l = static_cast<int64_t>(o.d); break;
        case kL: l = o.l; break;
        case kI: case kB: l = o.i; break;
        case kP:
          if (target == kL) { Error_ReportFatal(ctx, "DoConv :: Execution Error"); return sp; }
          l = static_cast<int64_t>(reinterpret_cast<uintptr_t>(o.p));
          break;
        default: {
          bool failed = false;
          l = String_ToInt64Checked(text, true, &failed);
        }
      }
      if (target == kI) { top = base - 4; VM_Write<int32_t>(top, static_cast<int32_t>(l)); }
      else { top = base - 8; VM_Write<int64_t>(top, l); }
      break;
    }
    case kB: {
      bool b;
      switch (o.type) {
        case kD: case kF: b = o.d > 0.5; break;
        case kL: b = o.l > 0; break;
        case kI: b = o.i > 0; break;
        case kB: b = o.i != 0; break;
        case kP: b = o.p != nullptr; break;
        default: {
          bool failed = false;
          b = String_ToBoolChecked(text, true, &failed);
        }
      }
      top = base - 4;
      VM_Write<int32_t>(top, b ? 1 : 0);
      break;
    }
    case 5: {
      RValue v;
      v.flags = 0;
      switch (o.type) {
        case kD: case kF: RValue_InitReal(&v, o.d); break;
        case kI: RValue_InitReal(&v, o.i); break;
        case kL: RValue_InitInt64(&v, o.l); break;
        case kP: RValue_InitInt64(&v, static_cast<int64_t>(reinterpret_cast<uintptr_t>(o.p))); break;
        case kB: RValue_InitBool(&v, o.i != 0); break;
        default:
          v.kind = VALUE_STRING;
          v.pStr = o.s;  // the pointer moves into the value
          if (variable) RefString_AddRef(o.s);
          break;
      }
      consumeString = false;
      if (variable) RValue_Destroy(variable);
      top = base - 16;
      RValue* out = reinterpret_cast<RValue*>(top);
      out->v64 = v.v64;
      out->kind = v.kind;
      out->flags = 0;
      return top;
    }
    case kS: {
      RefString* s = nullptr;
      RValue v;
      v.flags = 0;
      RValue_InitUndefined(&v);
      char buffer[64];
      switch (o.type) {
        case kS:
          s = o.s;
          if (variable && s) RefString_AddRef(s);
          consumeString = false;
          break;
        case kD: case kF: snprintf(buffer, sizeof buffer, "%g", o.d); break;
        case kI: snprintf(buffer, sizeof buffer, "%d", o.i); break;
        case kL: snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(o.l)); break;
        case kP: snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(reinterpret_cast<uintptr_t>(o.p))); break;
        default: snprintf(buffer, sizeof buffer, "%s", o.i ? "true" : "false"); break;
      }
      if (o.type != kS) {
        RValue_SetString(&v, buffer);
        s = v.pStr;
      }
      if (variable) RValue_Destroy(variable);
      top = base - 8;
      VM_Write<RefString*>(top, s);
      return top;
    }
    default:
      Error_ReportFatal(ctx, "DoConv :: Execution Error");
      return sp;
  }
  if (variable) {
    RValue_Destroy(variable);
  } else if (consumeString && o.s) {
    RefString_Release(o.s);
  }
  return top;
}
