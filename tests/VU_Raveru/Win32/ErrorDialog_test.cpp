// The runtime error dialog's procedure and its fallback without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/ErrorDialog.h"

namespace {

std::vector<std::string>& Clipboard() {
  static std::vector<std::string> texts;
  return texts;
}

class ErrorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clipboard().clear();
    m_saved = g_pErrorDialogClipboard;
    g_pErrorDialogClipboard = [](const char* text) {
      Clipboard().push_back(text);
      return true;
    };
  }
  void TearDown() override { g_pErrorDialogClipboard = m_saved; }
  static int64_t Press(ErrorDialogWindow* w, int32_t id) { return ErrorDialog_Proc(w, ERRORDIALOG_COMMAND, id, 0); }
  bool (*m_saved)(const char*) = nullptr;
};

TEST_F(ErrorDialogTest, AbortAlwaysIgnoreOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    ErrorDialogRecord record = {"oops", static_cast<uint8_t>(allowed)};
    ErrorDialogWindow w;
    w.m_pRecord = &record;
    EXPECT_EQ(ErrorDialog_Proc(&w, ERRORDIALOG_INIT, 0, 0), 1);
    EXPECT_EQ(w.m_fIgnoreShown, allowed);
    EXPECT_EQ(w.m_text, "oops");
    EXPECT_EQ(Press(&w, ERRORDIALOG_ID_IGNORE), allowed ? 1 : 0);
    EXPECT_EQ(w.m_fEnded, allowed);
    if (allowed) {
      EXPECT_EQ(w.m_result, ERRORDIALOG_IGNORE);
      continue;
    }
    EXPECT_EQ(Press(&w, ERRORDIALOG_ID_ABORT), 1);
    EXPECT_TRUE(w.m_fEnded);
    EXPECT_EQ(w.m_result, ERRORDIALOG_ABORT);
  }
}

TEST_F(ErrorDialogTest, CopyPlacesTheBytesAndClearForgetsThem) {
  const char* text = "Fehler in \xC3\xBC" "bung \xE2\x82\xAC";
  ErrorDialogRecord record = {text, 1};
  ErrorDialogWindow w;
  w.m_pRecord = &record;
  ErrorDialog_Proc(&w, ERRORDIALOG_INIT, 0, 0);
  EXPECT_EQ(w.m_text, text);
  EXPECT_EQ(Press(&w, ERRORDIALOG_ID_COPY), 1);
  EXPECT_EQ(Clipboard(), std::vector<std::string>{text});
  EXPECT_EQ(Press(&w, ERRORDIALOG_ID_CLEAR), 1);
  EXPECT_EQ(w.m_text, " ");
  EXPECT_EQ(record.m_pText, nullptr);
  EXPECT_EQ(Press(&w, ERRORDIALOG_ID_COPY), 1);
  EXPECT_EQ(Clipboard().size(), 1u);  // unchanged
  EXPECT_FALSE(w.m_fEnded);
  EXPECT_EQ(ErrorDialog_Proc(&w, 0x0200, 0, 0), 0);
  EXPECT_EQ(Press(&w, 9999), 0);
}

TEST_F(ErrorDialogTest, WithoutADisplayTheTextGoesToStderrAndTheGameAborts) {
  ErrorDialogRecord record = {"no window here", 1};
  testing::internal::CaptureStderr();
  EXPECT_EQ(ErrorDialog_Show(&record), ERRORDIALOG_ABORT);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no window here\n");
}

}  // namespace
