// The native carrier of a thrown script value.
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"

class XevQTXException {
 public:
  explicit XevQTXException(const RValue* value) { RValue_CopyConstruct(&m_value, value); }
  XevQTXException(const XevQTXException& other) { RValue_CopyConstruct(&m_value, &other.m_value); }
  XevQTXException& operator=(const XevQTXException&) = delete;
  ~XevQTXException() { RValue_Destroy(&m_value); }

  // The thrown value, with its own reference.
  RValue m_value;
};
