// The test library's record of the arguments a call received.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#define TESTEXT_EXPORT extern "C" __attribute__((visibility("default")))

// Calls of the pattern functions so far.
extern int g_TestExtCalls;

struct Args {
  std::string text;
  double number = 0;
  int count = 0;

  Args() { ++g_TestExtCalls; }
  void Put(double v) {
    char b[64];
    snprintf(b, sizeof b, "%g", v);
    Next() += b;
    number += (count) * v;
  }
  void Put(const char* t) {
    if (t) {
      Next() += "'" + std::string(t) + "'";
      number += count * (1000.0 + static_cast<double>(strlen(t)));
    } else {
      Next() += "null";
      number -= count;
    }
  }
  double Number() const { return number; }
  const char* Text() const;

 private:
  // The text with a separator, the count advanced: (i + 1) for argument i.
  std::string& Next() {
    if (count++) text += ",";
    return text;
  }
};
