// Decode-time checks of interpreted code. Before a code entry first runs,
// every path from it is walked once: each instruction must be known and
// whole inside the code, each jump must land on an instruction (or the
// end), each table index must name an entry of its table, and the typed
// value stack must hold what every instruction takes, the same on every
// path that meets. What only the run can tell is checked by the handlers.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "VU_Raveru/Files/Code/VM_Internal.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

namespace {
// Stack item classes. Scalars of one size may stand for each other (their
// bytes are read as numbers only); strings, values and with states may not.
enum ItemClass : uint8_t { kNone = 0, kK4, kK8, kStr, kVal, kWith };
constexpr int32_t kItemBytes[] = {0, 4, 8, 8, 16, 40};

// The class of a stack item of a type code; kNone for codes that name no
// item an instruction can take or leave.
ItemClass ClassOfType(uint32_t type) {
  switch (type) {
    case 0: case 3: return kK8;
    case 1: case 2: case 4: return kK4;
    case 5: return kVal;
    case 6: return kStr;
    default: return kNone;
  }
}

constexpr int32_t kEnd = -1;  // successor: the end of the code
constexpr int32_t kMaxLayoutItems = 1 << 16;
}  // namespace

// A stack layout is a node: its top item and the layout below it. Nodes are
// shared, so equal layouts are equal numbers.
struct VMLayoutNode {
  int32_t m_parent;
  int32_t m_bytes;  // from the frame to the top
  int32_t m_count;
  uint8_t m_class;
  bool m_fKnown;    // a 4-byte item whose value decoding knows
  int32_t m_value;
};

struct VMVerifyInfo {
  std::vector<VMLayoutNode> m_nodes{{-1, 0, 0, kNone, false, 0}};  // node 0: nothing pushed
  std::map<std::tuple<int32_t, uint8_t, bool, int32_t>, int32_t> m_interned;
  // The layout at the end of the code over every path checked so far; -1
  // while none ends there, -2 once two disagree.
  int32_t m_endLayout = -1;

  int32_t Push(int32_t below, uint8_t cls, bool known = false, int32_t value = 0) {
    if (!known) value = 0;
    auto key = std::make_tuple(below, cls, known, value);
    auto it = m_interned.find(key);
    if (it != m_interned.end()) return it->second;
    const VMLayoutNode& b = m_nodes[static_cast<size_t>(below)];
    m_nodes.push_back({below, b.m_bytes + kItemBytes[cls], b.m_count + 1, cls, known, value});
    int32_t id = static_cast<int32_t>(m_nodes.size() - 1);
    m_interned.emplace(key, id);
    return id;
  }
  const VMLayoutNode& Node(int32_t id) const { return m_nodes[static_cast<size_t>(id)]; }

  // The layout both paths can stand for: equal items, values kept only
  // where both know the same one; -1 when the items differ.
  int32_t Join(int32_t a, int32_t b) {
    if (a == b) return a;
    if (Node(a).m_count != Node(b).m_count) return -1;
    std::vector<std::pair<int32_t, int32_t>> items;
    while (a != b) {
      const VMLayoutNode& x = Node(a);
      const VMLayoutNode& y = Node(b);
      if (x.m_class != y.m_class) return -1;
      items.push_back({a, b});
      a = x.m_parent;
      b = y.m_parent;
    }
    int32_t joined = a;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      const VMLayoutNode& x = Node(it->first);
      const VMLayoutNode& y = Node(it->second);
      bool known = x.m_fKnown && y.m_fKnown && x.m_value == y.m_value;
      joined = Push(joined, x.m_class, known, x.m_value);
    }
    return joined;
  }
};

namespace {

struct Successor {
  int32_t m_index;  // instruction number or kEnd
  int32_t m_layout;
};

// One walk from a start instruction with a start layout. Layouts it gives
// to instructions are taken back when it fails.
class Walk {
 public:
  Walk(VMDecoded* table, const VMBuffer* buffer, VMVerifyInfo* info)
      : m_table(table),
        m_code(buffer->m_pCode),
        m_size(buffer->m_pCode && buffer->m_size > 0 ? buffer->m_size : 0),
        m_count(VMBuffer_CountInstructions(buffer)),
        m_positions(buffer->m_pPositions),
        m_info(info) {}

  bool Run(int32_t start, int32_t layout) {
    m_savedEnd = m_info->m_endLayout;
    if (!Reach(start, layout)) return Fail();
    while (!m_work.empty()) {
      int32_t index = m_work.back();
      m_work.pop_back();
      m_successors.clear();
      m_at = m_table[index].m_position;
      if (!Step(index)) return Fail();
      for (const Successor& s : m_successors) {
        if (s.m_index == kEnd) {
          ReachEnd(s.m_layout);
        } else if (!Reach(s.m_index, s.m_layout)) {
          return Fail();
        }
      }
    }
    return true;
  }

  const char* Why() const { return m_why; }
  int32_t Where() const { return m_at; }

 private:
  bool Bad(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    vsnprintf(m_why, sizeof m_why, format, args);
    va_end(args);
    return false;
  }

  bool Fail() {
    m_info->m_endLayout = m_savedEnd;
    for (auto it = m_touched.rbegin(); it != m_touched.rend(); ++it) m_table[it->first].m_layout = it->second;
    for (int32_t index : m_flagged) m_table[index].m_checks = 0;
    return false;
  }

  bool Reach(int32_t index, int32_t layout) {
    VMDecoded& d = m_table[index];
    if (m_info->Node(layout).m_count > kMaxLayoutItems) return Bad("the stack grows without bound");
    int32_t joined = d.m_layout < 0 ? layout : m_info->Join(d.m_layout, layout);
    if (joined < 0) {
      m_at = d.m_position;
      return Bad("the stack differs between the paths that meet here");
    }
    if (joined == d.m_layout) return true;
    m_touched.push_back({index, d.m_layout});
    d.m_layout = joined;
    m_work.push_back(index);
    return true;
  }

  void ReachEnd(int32_t layout) {
    int32_t& end = m_info->m_endLayout;
    if (end == -1) end = layout;
    else if (end >= 0) end = m_info->Join(end, layout) < 0 ? -2 : m_info->Join(end, layout);
  }

  // The instruction number at a byte offset, kEnd at the end; false when
  // no instruction starts there.
  bool Target(int32_t position, int32_t* index) {
    if (position == m_size) {
      *index = kEnd;
      return true;
    }
    if (position < 0 || position > m_size || (position & 3) || m_positions[position >> 2] < 0) return false;
    *index = m_positions[position >> 2];
    return true;
  }

  const VMLayoutNode& Top(int32_t layout) const { return m_info->Node(layout); }

  // Pops one item of a class.
  bool Pop(int32_t* layout, uint8_t cls, const char* what) {
    const VMLayoutNode& top = Top(*layout);
    if (top.m_count == 0) return Bad("%s: the stack is empty", what);
    if (top.m_class != cls) return Bad("%s: the item on the stack is of another type", what);
    *layout = top.m_parent;
    return true;
  }
  bool PopValues(int32_t* layout, int32_t n, const char* what) {
    for (int32_t i = 0; i < n; ++i)
      if (!Pop(layout, kVal, what)) return false;
    return true;
  }
  // Pops whole items that add up to bytes; their nodes, top first, go to out.
  bool PopBytes(int32_t* layout, int32_t bytes, std::vector<int32_t>* out, const char* what) {
    while (bytes > 0) {
      const VMLayoutNode& top = Top(*layout);
      if (top.m_count == 0) return Bad("%s: the stack is empty", what);
      if (out) out->push_back(*layout);
      bytes -= kItemBytes[top.m_class];
      *layout = top.m_parent;
    }
    return bytes == 0 || Bad("%s: the bytes split a stack item", what);
  }
  int32_t PushNodes(int32_t layout, const std::vector<int32_t>& nodes) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      const VMLayoutNode& n = m_info->Node(*it);
      layout = m_info->Push(layout, n.m_class, n.m_fKnown, n.m_value);
    }
    return layout;
  }

  void Flag(int32_t index, uint8_t check) {
    if (!(m_table[index].m_checks & check)) m_flagged.push_back(index);
    m_table[index].m_checks |= check;
  }

  // Pops a 32-bit scope or target id; known tells whether decoding knows
  // its value.
  bool PopId(int32_t* layout, bool* known, int32_t* value, const char* what) {
    const VMLayoutNode& top = Top(*layout);
    *known = top.m_fKnown;
    *value = top.m_value;
    return Pop(layout, kK4, what);
  }

  // The pops of a variable reference: index, scope, stack target.
  bool ReferencePops(int32_t index, uint32_t word, int32_t* layout, const char* what) {
    int32_t scope = static_cast<int16_t>(word & 0xffff);
    if (word & 0x40000000u) {
      uint32_t ref = ReadU32(m_code + m_table[index].m_position + 4);
      if (!(ref & 0x80000000u) || (ref & 0x10000000u))
        if (!Pop(layout, kK4, what)) return false;
      if (!(ref & 0x20000000u)) {
        bool known;
        if (!PopId(layout, &known, &scope, what)) return false;
        if (!known) {
          Flag(index, VM_CHECK_STACK_SCOPE);
          return true;
        }
      }
      if (ref & 0x40000000u) scope += 100000;
    }
    if (scope == -9) return Pop(layout, kVal, what);
    if (scope == -10) return PopValues(layout, 2, what);
    return true;
  }

  static uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
  }

  void Next(int32_t index, int32_t layout) {
    m_successors.push_back({index + 1 < m_count ? index + 1 : kEnd, layout});
  }

  bool Branch(int32_t index, uint32_t word, int32_t layout) {
    int32_t target = m_table[index].m_position + 4 * (static_cast<int32_t>(word << 9) >> 9);
    int32_t to;
    if (!Target(target, &to)) return Bad("jump to %d, where no instruction starts", target);
    m_successors.push_back({to, layout});
    return true;
  }

  bool Step(int32_t index) {
    VMDecoded& d = m_table[index];
    uint32_t word = d.m_word;
    // A planted breakpoint stands for the word it replaced.
    if ((word & 0xFF0FFFFFu) == VM_STEP_STOP_WORD) {
      const VMBreakpoint* planted = VM_FindBreakpoint(reinterpret_cast<const uint32_t*>(m_code + d.m_position));
      if (!planted) return Bad("a break instruction without a breakpoint");
      word = planted->m_savedWord;
      if ((word & 0x40000000u) != (d.m_word & 0x40000000u) || ((word >> 16) & 15) != ((d.m_word >> 16) & 15))
        return Bad("a breakpoint over an instruction of another size");
    }
    if (d.m_next > m_size || d.m_next < d.m_position) return Bad("the instruction runs past the end of the code");
    const bool operand = (word & 0x40000000u) != 0;
    const int32_t operandBytes = d.m_next - d.m_position - 4;
    const uint32_t t1 = (word >> 16) & 15, t2 = (word >> 20) & 15;
    const int32_t immediate = static_cast<int16_t>(word & 0xffff);
    int32_t layout = d.m_layout;
    switch ((word >> 24) & 31) {
      case 0: {  // push
        ItemClass cls = t1 == 15 ? kK4 : t1 == 7 ? kStr : ClassOfType(t1);
        if (cls == kNone) return Bad("push of type %u", t1);
        if (t1 == 5) {
          if (!ReferencePops(index, word, &layout, "push")) return false;
          Next(index, m_info->Push(layout, kVal));
          return true;
        }
        if (t1 != 15 && !operand) return Bad("push without its operand");
        if (t1 == 6 || t1 == 7) {
          uint32_t string = ReadU32(m_code + d.m_position + 4);
          if (g_GameData.m_pStrings && string >= g_GameData.m_stringCount)
            return Bad("string %u outside the string table", string);
        }
        bool known = t1 == 15 || t1 == 2 || t1 == 4;
        int32_t value = t1 == 15 ? immediate : known ? static_cast<int32_t>(ReadU32(m_code + d.m_position + 4)) : 0;
        Next(index, m_info->Push(layout, cls, known, value));
        return true;
      }
      case 1: case 2: case 3:  // push.l, push.g, push.b
        if (!operand || operandBytes < 4) return Bad("variable push without its reference");
        Next(index, m_info->Push(layout, kVal));
        return true;
      case 4:  // push.i
        Next(index, m_info->Push(layout, kK4, true, immediate));
        return true;
      case 5: return StepPop(index, word, layout);
      case 6: return StepDup(index, word, layout);
      case 7: {  // conv
        ItemClass from = ClassOfType(t1), to = ClassOfType(t2);
        if (from == kNone || to == kNone) return Bad("conversion of types %u to %u", t1, t2);
        if (!Pop(&layout, from, "conv")) return false;
        Next(index, m_info->Push(layout, to));
        return true;
      }
      case 17: case 18: {  // neg, not
        ItemClass cls = ClassOfType(t1);
        if (cls == kNone) return Bad("operator on type %u", t1);
        if (!Pop(&layout, cls, "operator")) return false;
        Next(index, m_info->Push(layout, cls == kStr ? kVal : cls));
        return true;
      }
      case 21: {  // set
        ItemClass right = ClassOfType(t1), left = ClassOfType(t2);
        if (right == kNone || left == kNone) return Bad("comparison of types %u and %u", t1, t2);
        if (!Pop(&layout, right, "comparison") || !Pop(&layout, left, "comparison")) return false;
        Next(index, m_info->Push(layout, kK4));
        return true;
      }
      case 22:  // b
        return Branch(index, word, layout);
      case 23: case 24:  // bt, bf
        if (!Pop(&layout, kK4, "conditional branch")) return false;
        Next(index, layout);
        return Branch(index, word, layout);
      case 25: return StepCall(index, word, layout);
      case 26: {  // pushenv
        if (word & 0x800000u) {
          if (!Pop(&layout, kVal, "with")) return false;
        } else {
          bool known;
          int32_t id;
          if (!PopId(&layout, &known, &id, "with")) return false;
          if (!known) Flag(index, VM_CHECK_WITH_TARGET);
          else if (id == -9 && !Pop(&layout, kVal, "with")) return false;
        }
        layout = m_info->Push(layout, kWith);
        Next(index, layout);
        return Branch(index, word, layout);
      }
      case 27: {  // popenv
        int32_t inside = layout;
        if (!Pop(&layout, kWith, "end of with")) return false;
        Next(index, layout);
        if (((word >> 16) & 0xff) == 0xF0) return true;
        return Branch(index, word, inside);
      }
      case 28: {  // ret
        uint32_t type = (word >> 16) & 0xff;
        if (type != 15) {
          ItemClass cls = type < 16 ? ClassOfType(type) : kNone;
          if (cls == kNone) return Bad("return of type %u", type);
          if (!Pop(&layout, cls, "return")) return false;
        }
        return true;
      }
      case 29:  // exit
        return true;
      default:  // 30, 31: popz, and the break sub-operations from 0xFF000000
        if (word >= 0xFF000000u) return StepBreak(index, word, layout, immediate);
        if (t1 < 7) {
          ItemClass cls = ClassOfType(t1);
          if (!Pop(&layout, cls, "popz")) return false;
        }
        Next(index, layout);
        return true;
      case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 19: case 20:
        return StepArithmetic(index, word, layout);
    }
  }

  bool StepArithmetic(int32_t index, uint32_t word, int32_t layout) {
    const uint32_t op = (word >> 24) & 31, t1 = (word >> 16) & 15, t2 = (word >> 20) & 15;
    ItemClass right = ClassOfType(t1), left = ClassOfType(t2);
    if (right == kNone || left == kNone) return Bad("operator on types %u and %u", t1, t2);
    if (!Pop(&layout, right, "operator") || !Pop(&layout, left, "operator")) return false;
    const bool add = op == 12, mul = op == 8, logic = op == 14 || op == 15 || op == 16;
    ItemClass result;
    if (t1 == 5 || t2 == 5) result = kVal;
    else if ((t1 == 2 && t2 == 2) || (add && t1 == 6 && t2 == 2) || (logic && t1 == 4 && t2 == 4)) result = kK4;
    else if ((add && t1 == 6 && t2 == 6) || (mul && t1 == 6 && t2 <= 2)) result = kStr;
    else result = kK8;
    Next(index, m_info->Push(layout, result));
    return true;
  }

  bool StepPop(int32_t index, uint32_t word, int32_t layout) {
    const uint32_t t1 = (word >> 16) & 15, t2 = (word >> 20) & 15;
    if (t1 == 15) {  // swap: the top item goes below the next k bytes
      int32_t size = VM_ItemSize(t2);
      int32_t k = 4 * static_cast<int8_t>(word & 0xff);
      int32_t m = 4 * static_cast<int8_t>((word >> 8) & 0xff);
      ItemClass cls = ClassOfType(t2);
      if (cls == kNone || k < 0 || m < 0) return Bad("malformed stack swap");
      std::vector<int32_t> moved, top;
      if (!PopBytes(&layout, size, &top, "stack swap") || top.size() != 1 || Top(top[0]).m_class != cls)
        return Bad("stack swap: the item on the stack is of another type");
      if (!PopBytes(&layout, k, &moved, "stack swap")) return false;
      layout = PushNodes(layout, top);
      layout = PushNodes(layout, moved);
      if (!PopBytes(&layout, m, nullptr, "stack swap")) return false;
      Next(index, layout);
      return true;
    }
    if (t1 != 2 && t1 != 5) return Bad("pop of type %u", t1);
    // The direct local store skips a scope word, whatever it holds.
    if (m_table[index].m_op == DoPopLocalFast) {
      uint32_t ref = ReadU32(m_code + m_table[index].m_position + 4);
      if (!(ref & 0x80000000u) && !Pop(&layout, kK4, "pop")) return false;
      if (!(ref & 0x20000000u) && !Pop(&layout, kK4, "pop")) return false;
      if (!Pop(&layout, kVal, "pop")) return false;
      Next(index, layout);
      return true;
    }
    ItemClass value = ClassOfType(t2);
    bool valueType = value != kNone && t2 != 1;
    if (t1 == 2) {
      if (!valueType) return Bad("pop of a value of type %u", t2);
      if (!Pop(&layout, value, "pop")) return false;
    }
    if (!ReferencePops(index, word, &layout, "pop")) return false;
    if (t1 == 5) {
      if (t2 == 8) {  // delete mode: a bool value is left
        Next(index, m_info->Push(layout, kVal));
        return true;
      }
      if (t2 != 9) {
        if (!valueType) return Bad("pop of a value of type %u", t2);
        if (!Pop(&layout, value, "pop")) return false;
      }
    }
    Next(index, layout);
    return true;
  }

  bool StepDup(int32_t index, uint32_t word, int32_t layout) {
    const uint32_t type = (word >> 16) & 0xff;
    const uint32_t immediate = word & 0xffff;
    if (!(immediate & 0x8000u)) {
      int32_t k = static_cast<int32_t>(immediate & 0x7fff) + 1;
      std::vector<int32_t> items;
      if (type == 5 || type == 6) {
        for (int32_t i = 0; i < k; ++i) {
          items.push_back(layout);
          if (!Pop(&layout, type == 5 ? kVal : kStr, "dup")) return false;
        }
      } else {
        int32_t unit = type == 0 || type == 3 ? 8 : type == 1 || type == 2 || type == 4 ? 4 : 0;
        if (unit == 0) return Bad("dup of type %u", type);
        if (!PopBytes(&layout, unit * k, &items, "dup")) return false;
        for (int32_t node : items) {
          if (Top(node).m_class == kWith) return Bad("dup: copies the state of a with block");
          // Values and strings among the bytes get references of their own.
          if (Top(node).m_class == kVal || Top(node).m_class == kStr) Flag(index, VM_CHECK_DUP_MANAGED);
        }
      }
      layout = PushNodes(layout, items);
      layout = PushNodes(layout, items);
      Next(index, layout);
      return true;
    }
    int32_t unit = type == 2 ? 4 : type == 5 ? 16 : 0;
    if (unit == 0) return Bad("dup swap of type %u", type);
    int32_t a = static_cast<int32_t>(immediate & 0x7ff), b = static_cast<int32_t>((immediate >> 11) & 0xf);
    std::vector<int32_t> top, next;
    if (!PopBytes(&layout, a * unit, &top, "dup swap") || !PopBytes(&layout, b * unit, &next, "dup swap"))
      return false;
    layout = PushNodes(layout, top);
    layout = PushNodes(layout, next);
    Next(index, layout);
    return true;
  }

  bool StepCall(int32_t index, uint32_t word, int32_t layout) {
    const uint32_t t1 = (word >> 16) & 15;
    int32_t n = static_cast<int16_t>(word & 0xffff);
    if (n < 0) return Bad("call with %d arguments", n);
    if (t1 == 5) {
      if (!Pop(&layout, kVal, "call") || !Pop(&layout, kVal, "call") || !PopValues(&layout, n, "call")) return false;
    } else if (t1 == 2) {
      if (m_table[index].m_next - m_table[index].m_position < 8) return Bad("call without its function");
      int32_t f = static_cast<int32_t>(ReadU32(m_code + m_table[index].m_position + 4));
      if (f < 0) return Bad("call of function %d", f);
      if (f < FUNCTION_INDEX_SCRIPT) {
        if (f >= g_BuiltinFunctionCount) return Bad("call of builtin %d, which does not exist", f);
        int32_t wanted = g_pBuiltinFunctions[f].m_argumentCount;
        if (wanted >= 0 && n < wanted)
          return Bad("call of %s with %d arguments, it takes %d", g_pBuiltinFunctions[f].m_pName, n, wanted);
      } else if (f == 499999) {
        if (n < 1) return Bad("call through a function index without it");
      } else if (f <= FUNCTION_INDEX_EXTENSION && f - FUNCTION_INDEX_SCRIPT >= g_ScriptCount) {
        return Bad("call of script %d, which does not exist", f - FUNCTION_INDEX_SCRIPT);
      }
      if (!PopValues(&layout, n, "call")) return false;
    } else {
      return Bad("call of type %u", t1);
    }
    Next(index, m_info->Push(layout, kVal));
    return true;
  }

  bool StepBreak(int32_t index, uint32_t word, int32_t layout, int32_t sub) {
    switch (sub) {
      case -1:  // chkindex
        if (Top(layout).m_class != kK4) return Bad("chkindex without an index");
        break;
      case -2: case -4:  // pushaf, pushac: an index off, the value below replaced
        if (!Pop(&layout, kK4, "array access")) return false;
        if (Top(layout).m_class != kVal) return Bad("array access without its array");
        break;
      case -3:  // popaf
        if (!Pop(&layout, kK4, "array store") || !Pop(&layout, kVal, "array store") ||
            !Pop(&layout, kVal, "array store"))
          return false;
        break;
      case -5:
        if (!Pop(&layout, kK4, "setowner")) return false;
        break;
      case -6:
        layout = m_info->Push(layout, kK4);
        break;
      case -7: case -8: case -9:
        break;
      case -10:
        if (Top(layout).m_class != kVal) return Bad("isnullish without a value");
        layout = m_info->Push(layout, kK4);
        break;
      case -11:
        if (!(word & 0x40000000u) || m_table[index].m_next - m_table[index].m_position < 8)
          return Bad("pushref without its operand");
        layout = m_info->Push(layout, kVal);
        break;
      default:
        return Bad("break instruction %08x", word);
    }
    Next(index, layout);
    return true;
  }

  VMDecoded* m_table;
  const uint8_t* m_code;
  int32_t m_size;
  int32_t m_count;
  const int32_t* m_positions;
  VMVerifyInfo* m_info;
  std::vector<int32_t> m_work;
  std::vector<Successor> m_successors;
  std::vector<std::pair<int32_t, int32_t>> m_touched;
  std::vector<int32_t> m_flagged;
  int32_t m_savedEnd = -1;
  int32_t m_at = 0;
  char m_why[160] = "";
};

VMVerifyInfo* InfoOf(VMDecoded* table) {
  VMVerifyInfo*& info = table[-1].m_pVerify;
  if (!info) info = new VMVerifyInfo;
  return info;
}

}  // namespace

void VM_FreeVerifyInfo(VMDecoded* table) {
  delete table[-1].m_pVerify;
  table[-1].m_pVerify = nullptr;
}

bool VM_CheckEntry(CCode* code, VMBuffer* buffer, char* why, size_t size) {
  VMDecoded* table = static_cast<VMDecoded*>(buffer->m_pDecoded);
  int32_t entry = code->m_offset;
  int32_t bytes = buffer->m_pCode && buffer->m_size > 0 ? buffer->m_size : 0;
  if (!table || entry < 0 || entry >= bytes || (entry & 3) || buffer->m_pPositions[entry >> 2] < 0) {
    snprintf(why, size, "malformed bytecode in %s: the code entry at %d starts no instruction",
             code->m_pName ? code->m_pName : "<unknown>", entry);
    return false;
  }
  VMDecoded& first = table[buffer->m_pPositions[entry >> 2]];
  if (first.m_entryState == VM_ENTRY_GOOD) return true;
  if (first.m_entryState == VM_ENTRY_UNCHECKED) {
    VMVerifyInfo* info = InfoOf(table);
    Walk walk(table, buffer, info);
    int32_t index = static_cast<int32_t>(&first - table);
    if (walk.Run(index, 0)) {
      first.m_entryState = VM_ENTRY_GOOD;
      return true;
    }
    first.m_entryState = VM_ENTRY_MALFORMED;
    snprintf(why, size, "malformed bytecode in %s at %d: %s", code->m_pName ? code->m_pName : "<unknown>",
             walk.Where(), walk.Why());
    return false;
  }
  snprintf(why, size, "malformed bytecode in %s", code->m_pName ? code->m_pName : "<unknown>");
  return false;
}

bool VM_CheckResume(VMContext* ctx, int32_t position, const uint8_t* resumeStack, char* why, size_t size) {
  VMBuffer* buffer = ctx->m_pBuffer;
  VMDecoded* table = ctx->m_pDecoded;
  const char* name = ctx->m_pName ? ctx->m_pName : "<unknown>";
  int32_t at = ctx->m_instructionPosition;
  if (!table || !buffer || at < 0 || at >= ctx->m_codeSize || (at & 3) || ctx->m_pPositions[at >> 2] < 0) {
    snprintf(why, size, "try handler of %s outside its running code", name);
    return false;
  }
  VMVerifyInfo* info = InfoOf(table);
  int32_t layout = table[ctx->m_pPositions[at >> 2]].m_layout;
  // The layout whose top ends where the resumed stack ends.
  int32_t depth = static_cast<int32_t>(ctx->m_pFrame - resumeStack);
  while (layout > 0 && info->Node(layout).m_bytes > depth) layout = info->Node(layout).m_parent;
  if (layout < 0 || info->Node(layout).m_bytes != depth) {
    snprintf(why, size, "malformed bytecode in %s at %d: a try handler whose stack is no stack of the code", name,
             at);
    return false;
  }
  int32_t bytes = ctx->m_codeSize;
  if (position < 0 || position >= bytes || (position & 3) || ctx->m_pPositions[position >> 2] < 0) {
    snprintf(why, size, "malformed bytecode in %s at %d: try handler at %d, where no instruction starts", name, at,
             position);
    return false;
  }
  Walk walk(table, buffer, info);
  if (walk.Run(ctx->m_pPositions[position >> 2], info->Push(layout, kVal))) return true;
  snprintf(why, size, "malformed bytecode in %s at %d: %s", name, walk.Where(), walk.Why());
  return false;
}

bool VM_ResumeFits(VMDecoded* table, const VMBuffer* buffer, int32_t suspended, const uint8_t* frame,
                   int32_t position, const uint8_t* resumeStack) {
  int32_t size = buffer && buffer->m_pCode && buffer->m_size > 0 ? buffer->m_size : 0;
  if (!table || position < 0 || position >= size || (position & 3) || buffer->m_pPositions[position >> 2] < 0 ||
      suspended < 0 || suspended >= VMBuffer_CountInstructions(buffer))
    return false;
  VMVerifyInfo* info = InfoOf(table);
  int32_t handler = table[buffer->m_pPositions[position >> 2]].m_layout;
  int32_t now = table[suspended].m_layout;
  if (handler <= 0 || now < 0) return false;
  // Below the thrown value the handler takes what the stack holds now.
  int32_t depth = static_cast<int32_t>(frame - resumeStack);
  while (now > 0 && info->Node(now).m_bytes > depth) now = info->Node(now).m_parent;
  int32_t expected = info->Node(handler).m_parent;
  if (info->Node(now).m_bytes != depth || info->Node(expected).m_count != info->Node(now).m_count) return false;
  for (; now > 0; now = info->Node(now).m_parent, expected = info->Node(expected).m_parent)
    if (info->Node(now).m_class != info->Node(expected).m_class) return false;
  return true;
}

bool VM_LayoutTopIsValue(VMDecoded* table, int32_t layout) {
  if (layout <= 0) return false;
  return InfoOf(table)->Node(layout).m_class == kVal;
}

void VM_AddRefCopiedItems(VMContext* ctx, uint8_t* copy, int32_t bytes) {
  VMDecoded* table = ctx->m_pDecoded;
  VMVerifyInfo* info = InfoOf(table);
  int32_t offset = 0;
  for (int32_t layout = VM_Running(ctx)->m_layout; layout > 0 && offset < bytes;) {
    const VMLayoutNode& item = info->Node(layout);
    if (item.m_class == kVal) {
      RValue* v = reinterpret_cast<RValue*>(copy + offset);
      RValue_CopyConstruct(v, v);
    } else if (item.m_class == kStr) {
      RefString* s;
      memcpy(&s, copy + offset, sizeof s);
      if (s) RefString_AddRef(s);
    }
    offset += kItemBytes[item.m_class];
    layout = item.m_parent;
  }
}

int32_t VM_EndLayout(VMDecoded* table) { return InfoOf(table)->m_endLayout; }

int32_t VM_LayoutBytes(VMDecoded* table, int32_t layout) {
  return layout < 0 ? -1 : InfoOf(table)->Node(layout).m_bytes;
}
