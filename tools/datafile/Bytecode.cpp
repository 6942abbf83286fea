#include "tools/datafile/Bytecode.h"

#include <cstring>

namespace datafile {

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

uint32_t Bytecode::PushLong(int64_t value) {
  return Emit64(Word(kOpPush, kLong, 0, 0), static_cast<uint64_t>(value));
}
uint32_t Bytecode::PushBool(bool value) { return Emit(Word(kOpPush, kBool, 0, 0), value ? 1u : 0u); }

uint32_t Bytecode::Op(uint8_t opcode, uint8_t type1, uint8_t type2, int16_t immediate) {
  return Emit(Word(opcode, type1, type2, immediate));
}

uint32_t Bytecode::Set(uint8_t compare, uint8_t type1, uint8_t type2) {
  return Emit(Word(kOpSet, type1, type2, static_cast<int16_t>((compare & 0xf) << 8)));
}

uint32_t Bytecode::PushRef(int32_t id, int16_t scope, uint32_t flags) {
  return Emit(Word(kOpPush, kVar, 0, scope), (flags & 0xf0000000u) | (static_cast<uint32_t>(id) & 0x07ffffffu));
}

uint32_t Bytecode::PopRef(int32_t id, int16_t scope, uint8_t valueType, uint32_t flags) {
  return Emit(Word(kOpPop, kVar, valueType, scope),
              (flags & 0xf0000000u) | (static_cast<uint32_t>(id) & 0x07ffffffu));
}

uint32_t Bytecode::CallValue(int16_t argumentCount) { return Emit(Word(kOpCall & 0xBF, kVar, 0, argumentCount)); }

uint32_t Bytecode::CallIndex(int32_t index, int16_t argumentCount) {
  return Emit(Word(kOpCall, kInt, 0, argumentCount), static_cast<uint32_t>(index));
}

uint32_t Bytecode::Branch(uint8_t opcode, int32_t target) {
  uint32_t at = Emit(static_cast<uint32_t>(opcode) << 24);
  if (target >= 0) Patch(at, target);
  return at;
}

void Bytecode::Patch(uint32_t at, int32_t target) {
  int32_t words = (target - static_cast<int32_t>(at)) / 4;
  uint32_t word;
  std::memcpy(&word, &m_bytes[at], 4);
  word = (word & 0xFF800000u) | (static_cast<uint32_t>(words) & 0x7FFFFFu);
  std::memcpy(&m_bytes[at], &word, 4);
}

}  // namespace datafile
