// Script errors as test failures with their text: a script error escaping a
// call leaves as a standard exception carrying the error's message, so the
// failing test names its cause instead of an unknown exception.
#pragma once
#include <stdexcept>
#include <string>

#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "game/qtx/Script.h"

namespace script_errors {

// The text of a script error or thrown value: its long message (the message
// with the script stack) when it is an error, its string form otherwise.
inline std::string ThrownText(XevQTXException& e) {
  const RValue* thrown = XevQTXException::GetValue(&e);
  if (RValue_Kind(thrown) == VALUE_OBJECT && thrown->pObj)
    for (const char* member : {"longMessage", "message"})
      if (RValue* text = thrown->pObj->FindMember(member); text && RValue_Kind(text) == VALUE_STRING)
        return RValue_GetStringOrEmpty(text);
  if (RValue_Kind(thrown) == VALUE_STRING) return RValue_GetStringOrEmpty(thrown);
  return "a thrown value of kind " + std::to_string(RValue_Kind(thrown));
}

// Runs f; a script error escaping it leaves as a standard exception that
// carries the error's text.
template <typename F>
auto Guarded(const char* what, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (XevQTXException& e) {
    throw std::runtime_error(std::string(what) + ": " + ThrownText(e));
  }
}

}  // namespace script_errors
