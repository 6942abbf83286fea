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

  // Opcode bytes.
  enum Opcode : uint8_t {
    kOpPush = 0xC0, kOpPushLocal = 0xC1, kOpPushGlobal = 0xC2, kOpPushBuiltin = 0xC3,
    kOpPushImmediate = 0x84, kOpPop = 0x45, kOpDup = 0x86, kOpConv = 0x07,
    kOpMul = 0x08, kOpDiv = 0x09, kOpRem = 0x0A, kOpMod = 0x0B, kOpAdd = 0x0C, kOpSub = 0x0D,
    kOpAnd = 0x0E, kOpOr = 0x0F, kOpXor = 0x10, kOpNeg = 0x11, kOpNot = 0x12, kOpShl = 0x13,
    kOpShr = 0x14, kOpSet = 0x15, kOpBranch = 0xB6, kOpBranchTrue = 0xB7, kOpBranchFalse = 0xB8,
    kOpCall = 0xD9, kOpPushEnv = 0xBA, kOpPopEnv = 0xBB, kOpRet = 0x9C, kOpExit = 0x9D,
    kOpPopz = 0x9E, kOpBreak = 0xFF
  };
  // Comparison kinds of set.
  enum Compare : uint8_t { kLess = 1, kLessEqual, kEqual, kNotEqual, kGreaterEqual, kGreater };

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
  uint32_t PushLong(int64_t value);                 // push.l
  uint32_t PushBool(bool value);                    // push.b
  // A two-operand operator: type1 is the top item, type2 the one below.
  uint32_t Op(uint8_t opcode, uint8_t type1, uint8_t type2 = 0, int16_t immediate = 0);
  uint32_t Set(uint8_t compare, uint8_t type1, uint8_t type2);
  uint32_t Conv(uint8_t from, uint8_t to) { return Op(kOpConv, from, to); }
  // A variable reference with its id written directly (no VARI link).
  uint32_t PushRef(int32_t id, int16_t scope, uint32_t flags = kRefPlain);
  uint32_t PopRef(int32_t id, int16_t scope, uint8_t valueType, uint32_t flags = kRefPlain);
  // A call of the function value on the stack (below it: the self value).
  uint32_t CallValue(int16_t argumentCount);
  // A call of a function index written directly (no FUNC link).
  uint32_t CallIndex(int32_t index, int16_t argumentCount);
  // Branch forms (b, bt, bf, pushenv, popenv) to a byte offset; a target
  // of -1 is patched later with Patch.
  uint32_t Branch(uint8_t opcode, int32_t target = -1);
  void Patch(uint32_t at, int32_t target);
  // A break sub-operation (chkindex -1, pushaf -2, popaf -3, pushac -4,
  // setowner -5, isstaticok -6, setstatic -7, ...) without an operand.
  uint32_t Break(int16_t sub) { return Emit(Word(kOpBreak, kImmediate, 0, sub)); }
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
