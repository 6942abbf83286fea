// A small assembler for the bytecode that code records carry: instruction
// words, extra operands, and the variable and function references that the
// writer links into the VARI and FUNC use chains.
#pragma once
#include <cstdint>
#include <vector>

namespace datafile {

// A variable operand: the instruction word at `offset` is followed by the
// 32-bit reference whose top bits are `flags`; its id bits are filled by the
// loader through the VARI use chain.
struct VariableRef {
  uint32_t offset;    // byte offset of the instruction word in the code
  uint32_t variable;  // index returned by DataFileWriter::AddVariable
  uint32_t flags;     // bits 28 to 31 of the reference
};

// A call operand: the instruction word at `offset` is followed by the
// 32-bit function index that the loader fills through the FUNC use chain.
struct FunctionRef {
  uint32_t offset;    // byte offset of the instruction word in the code
  uint32_t function;  // index returned by DataFileWriter::AddFunction
};

class Bytecode {
 public:
  enum Type : uint8_t {
    kDouble = 0, kFloat = 1, kInt = 2, kLong = 3, kBool = 4, kVar = 5,
    kString = 6, kText = 7, kDelete = 8, kNoValue = 9, kImmediate = 15
  };
  // Bits of a variable reference.
  static constexpr uint32_t kRefWriteMode = 1u << 28;
  static constexpr uint32_t kRefScopeInWord = 1u << 29;
  static constexpr uint32_t kRefInstanceId = 1u << 30;
  static constexpr uint32_t kRefNoIndex = 1u << 31;
  static constexpr uint32_t kRefPlain = kRefScopeInWord | kRefNoIndex;

  static constexpr uint32_t Word(uint8_t opcode, uint8_t type1, uint8_t type2, int16_t immediate) {
    return (static_cast<uint32_t>(opcode) << 24) | (static_cast<uint32_t>(type2 & 0xf) << 20) |
           (static_cast<uint32_t>(type1 & 0xf) << 16) | static_cast<uint16_t>(immediate);
  }

  // Each returns the byte offset of the instruction word.
  uint32_t Emit(uint32_t word);
  uint32_t Emit(uint32_t word, uint32_t operand);
  uint32_t Emit64(uint32_t word, uint64_t operand);

  uint32_t PushInt(int32_t value);                  // push.i with operand
  uint32_t PushDouble(double value);                // push.d
  uint32_t PushImmediate(int16_t value);            // push.i immediate form
  uint32_t PushString(uint32_t stringIndex);        // push.s, index into STRG
  uint32_t PushVariable(uint32_t variable, int16_t scope, uint32_t flags = kRefPlain);
  uint32_t PopVariable(uint32_t variable, int16_t scope, uint8_t valueType,
                       uint32_t flags = kRefPlain);
  uint32_t Call(uint32_t function, int16_t argumentCount);
  uint32_t Popz(uint8_t type);
  uint32_t Ret(uint8_t type = kVar);
  uint32_t Exit();

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  const std::vector<VariableRef>& VariableRefs() const { return m_variableRefs; }
  const std::vector<FunctionRef>& FunctionRefs() const { return m_functionRefs; }
  uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

 private:
  void Put32(uint32_t v);

  std::vector<uint8_t> m_bytes;
  std::vector<VariableRef> m_variableRefs;
  std::vector<FunctionRef> m_functionRefs;
};

}  // namespace datafile
