#include "tools/datafile/Bytecode.h"

#include <cstring>

namespace datafile {

namespace {
constexpr uint8_t kOpPush = 0xC0;
constexpr uint8_t kOpPushImmediate = 0x84;
constexpr uint8_t kOpPop = 0x45;
constexpr uint8_t kOpCall = 0xD9;
constexpr uint8_t kOpRet = 0x9C;
constexpr uint8_t kOpExit = 0x9D;
constexpr uint8_t kOpPopz = 0x9E;
}  // namespace

void Bytecode::Put32(uint32_t v) {
  for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Bytecode::Emit(uint32_t word) {
  uint32_t at = Size();
  Put32(word);
  return at;
}

uint32_t Bytecode::Emit(uint32_t word, uint32_t operand) {
  uint32_t at = Size();
  Put32(word | (1u << 30));
  Put32(operand);
  return at;
}

uint32_t Bytecode::Emit64(uint32_t word, uint64_t operand) {
  uint32_t at = Emit(word, static_cast<uint32_t>(operand));
  Put32(static_cast<uint32_t>(operand >> 32));
  return at;
}

uint32_t Bytecode::PushInt(int32_t value) {
  return Emit(Word(kOpPush, kInt, 0, 0), static_cast<uint32_t>(value));
}

uint32_t Bytecode::PushDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return Emit64(Word(kOpPush, kDouble, 0, 0), bits);
}

uint32_t Bytecode::PushImmediate(int16_t value) {
  return Emit(Word(kOpPushImmediate, kImmediate, 0, value));
}

uint32_t Bytecode::PushString(uint32_t stringIndex) {
  return Emit(Word(kOpPush, kString, 0, 0), stringIndex);
}

uint32_t Bytecode::PushVariable(uint32_t variable, int16_t scope, uint32_t flags) {
  uint32_t at = Emit(Word(kOpPush, kVar, 0, scope), flags & 0xf0000000u);
  m_variableRefs.push_back({at, variable, flags & 0xf0000000u});
  return at;
}

uint32_t Bytecode::PopVariable(uint32_t variable, int16_t scope, uint8_t valueType,
                               uint32_t flags) {
  uint32_t at = Emit(Word(kOpPop, kVar, valueType, scope), flags & 0xf0000000u);
  m_variableRefs.push_back({at, variable, flags & 0xf0000000u});
  return at;
}

uint32_t Bytecode::Call(uint32_t function, int16_t argumentCount) {
  uint32_t at = Emit(Word(kOpCall, kInt, 0, argumentCount), 0);
  m_functionRefs.push_back({at, function});
  return at;
}

uint32_t Bytecode::Popz(uint8_t type) { return Emit(Word(kOpPopz, type, 0, 0)); }
uint32_t Bytecode::Ret(uint8_t type) { return Emit(Word(kOpRet, type, 0, 0)); }
uint32_t Bytecode::Exit() { return Emit(Word(kOpExit, 0, 0, 0)); }

}  // namespace datafile
