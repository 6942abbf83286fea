#include "VU_Raveru/Files/Object/Collision_RTree.h"

#include <vector>

// ---------------------------------------------------------------------------
// Node pool

template <typename NODE>
NODE* RTreeNodePool<NODE>::Alloc() {
  NODE* node;
  if (m_pFree) {
    node = m_pFree;
    m_pFree = reinterpret_cast<NODE*>(node->m_branch[0].m_pChild);
  } else {
    if (!m_pBlocks || m_usedInLast >= m_blockSize) {
      Block* block = new Block;
      block->m_pNodes = new NODE[m_blockSize];
      block->m_pNext = m_pBlocks;
      m_pBlocks = block;
      m_usedInLast = 0;
    }
    node = &m_pBlocks->m_pNodes[m_usedInLast++];
  }
  node->m_count = 0;
  node->m_level = -1;
  return node;
}

template <typename NODE>
void RTreeNodePool<NODE>::Free(NODE* node) {
  node->m_count = 0;
  node->m_level = -1;
  node->m_branch[0].m_pChild = reinterpret_cast<decltype(node->m_branch[0].m_pChild)>(m_pFree);
  m_pFree = node;
}

template <typename NODE>
void RTreeNodePool<NODE>::FreeAll() {
  while (m_pBlocks) {
    Block* next = m_pBlocks->m_pNext;
    delete[] m_pBlocks->m_pNodes;
    delete m_pBlocks;
    m_pBlocks = next;
  }
  m_usedInLast = 0;
  m_pFree = nullptr;
}

template <typename NODE>
int32_t RTreeNodePool<NODE>::BlockCount() const {
  int32_t n = 0;
  for (Block* b = m_pBlocks; b; b = b->m_pNext) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// Tree

#define RTREE_TEMPLATE template <typename DATA, typename ELEM, typename ELEMREAL, int MAXNODES, int MINNODES>
#define RTREE_QUAL RTree<DATA, ELEM, ELEMREAL, MAXNODES, MINNODES>

RTREE_TEMPLATE
struct RTREE_QUAL::PartitionVars {
  static constexpr int32_t kTotal = MAXNODES + 1;
  Branch m_branch[kTotal];
  int32_t m_group[kTotal];  // -1 unassigned
  int32_t m_count[2] = {0, 0};
  Rect m_cover[2];
  ELEMREAL m_area[2] = {0, 0};
};

RTREE_TEMPLATE
struct RTREE_QUAL::ReinsertList {
  std::vector<Node*> m_nodes;
};

RTREE_TEMPLATE
RTREE_QUAL::RTree(int32_t blockSize) : m_pool(blockSize) { m_pRoot = NewNode(0); }

RTREE_TEMPLATE
RTREE_QUAL::~RTree() { m_pool.FreeAll(); }

RTREE_TEMPLATE
typename RTREE_QUAL::Node* RTREE_QUAL::NewNode(int32_t level) {
  Node* node = m_pool.Alloc();
  node->m_level = level;
  return node;
}

RTREE_TEMPLATE
ELEMREAL RTREE_QUAL::Area(const Rect& r) {
  return static_cast<ELEMREAL>(r.m_max[0] - r.m_min[0]) * static_cast<ELEMREAL>(r.m_max[1] - r.m_min[1]);
}

RTREE_TEMPLATE
bool RTREE_QUAL::Overlap(const Rect& a, const Rect& b) {
  for (int d = 0; d < 2; ++d)
    if (a.m_min[d] > b.m_max[d] || b.m_min[d] > a.m_max[d]) return false;
  return true;
}

RTREE_TEMPLATE
typename RTREE_QUAL::Rect RTREE_QUAL::Combine(const Rect& a, const Rect& b) {
  Rect r;
  for (int d = 0; d < 2; ++d) {
    r.m_min[d] = a.m_min[d] < b.m_min[d] ? a.m_min[d] : b.m_min[d];
    r.m_max[d] = a.m_max[d] > b.m_max[d] ? a.m_max[d] : b.m_max[d];
  }
  return r;
}

RTREE_TEMPLATE
typename RTREE_QUAL::Rect RTREE_QUAL::NodeCover(const Node* node) const {
  Rect r = node->m_branch[0].m_rect;
  for (int32_t i = 1; i < node->m_count; ++i) r = Combine(r, node->m_branch[i].m_rect);
  return r;
}

RTREE_TEMPLATE
typename RTREE_QUAL::Rect RTREE_QUAL::RootCover() const {
  if (m_pRoot->m_count == 0) return Rect{{0, 0}, {0, 0}};
  return NodeCover(m_pRoot);
}

RTREE_TEMPLATE
int32_t RTREE_QUAL::PickBranch(const Rect& rect, const Node* node) const {
  int32_t best = 0;
  ELEMREAL bestIncrease = 0, bestArea = 0;
  for (int32_t i = 0; i < node->m_count; ++i) {
    const Rect& cur = node->m_branch[i].m_rect;
    ELEMREAL area = Area(cur);
    ELEMREAL increase = Area(Combine(rect, cur)) - area;
    if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
      best = i;
      bestIncrease = increase;
      bestArea = area;
    }
  }
  return best;
}

RTREE_TEMPLATE
bool RTREE_QUAL::AddBranch(const Branch& branch, Node* node, Node** newNode) {
  if (node->m_count < MAXNODES) {
    node->m_branch[node->m_count++] = branch;
    return false;
  }
  SplitNode(node, branch, newNode);
  return true;
}

RTREE_TEMPLATE
void RTREE_QUAL::DisconnectBranch(Node* node, int32_t index) {
  node->m_branch[index] = node->m_branch[node->m_count - 1];
  --node->m_count;
}

RTREE_TEMPLATE
void RTREE_QUAL::Classify(int32_t index, int32_t group, PartitionVars& p) const {
  p.m_group[index] = group;
  p.m_cover[group] = p.m_count[group] == 0 ? p.m_branch[index].m_rect : Combine(p.m_branch[index].m_rect, p.m_cover[group]);
  p.m_area[group] = Area(p.m_cover[group]);
  ++p.m_count[group];
}

RTREE_TEMPLATE
void RTREE_QUAL::PickSeeds(PartitionVars& p) const {
  constexpr int32_t total = PartitionVars::kTotal;
  ELEMREAL area[total];
  for (int32_t i = 0; i < total; ++i) area[i] = Area(p.m_branch[i].m_rect);
  int32_t seed0 = 0, seed1 = 1;
  bool any = false;
  ELEMREAL worst = 0;
  for (int32_t i = 0; i < total - 1; ++i)
    for (int32_t j = i + 1; j < total; ++j) {
      ELEMREAL waste = Area(Combine(p.m_branch[i].m_rect, p.m_branch[j].m_rect)) - area[i] - area[j];
      if (!any || waste > worst) {
        any = true;
        worst = waste;
        seed0 = i;
        seed1 = j;
      }
    }
  Classify(seed0, 0, p);
  Classify(seed1, 1, p);
}

RTREE_TEMPLATE
void RTREE_QUAL::ChoosePartition(PartitionVars& p) const {
  constexpr int32_t total = PartitionVars::kTotal;
  constexpr int32_t limit = total - MINNODES;
  for (int32_t i = 0; i < total; ++i) p.m_group[i] = -1;
  PickSeeds(p);
  while (p.m_count[0] + p.m_count[1] < total && p.m_count[0] < limit && p.m_count[1] < limit) {
    ELEMREAL biggest = 0;
    int32_t chosen = -1, better = 0;
    for (int32_t i = 0; i < total; ++i) {
      if (p.m_group[i] >= 0) continue;
      const Rect& r = p.m_branch[i].m_rect;
      ELEMREAL growth0 = Area(Combine(r, p.m_cover[0])) - p.m_area[0];
      ELEMREAL growth1 = Area(Combine(r, p.m_cover[1])) - p.m_area[1];
      ELEMREAL diff = growth1 - growth0;
      int32_t group = 0;
      if (!(diff >= 0)) {
        group = 1;
        diff = -diff;
      }
      if (chosen < 0 || diff > biggest) {
        biggest = diff;
        chosen = i;
        better = group;
      } else if (diff == biggest && p.m_count[group] < p.m_count[better]) {
        chosen = i;
        better = group;
      }
    }
    Classify(chosen, better, p);
  }
  if (p.m_count[0] + p.m_count[1] < total) {
    int32_t group = p.m_count[0] >= limit ? 1 : 0;
    for (int32_t i = 0; i < total; ++i)
      if (p.m_group[i] < 0) Classify(i, group, p);
  }
}

RTREE_TEMPLATE
void RTREE_QUAL::SplitNode(Node* node, const Branch& branch, Node** newNode) {
  PartitionVars p;
  for (int32_t i = 0; i < MAXNODES; ++i) p.m_branch[i] = node->m_branch[i];
  p.m_branch[MAXNODES] = branch;
  ChoosePartition(p);
  const int32_t level = node->m_level;
  node->m_count = 0;
  *newNode = NewNode(level);
  for (int32_t i = 0; i < PartitionVars::kTotal; ++i) {
    Node* target = p.m_group[i] == 0 ? node : *newNode;
    target->m_branch[target->m_count++] = p.m_branch[i];
  }
}

RTREE_TEMPLATE
bool RTREE_QUAL::InsertRectRec(const Branch& branch, Node* node, Node** newNode, int32_t level) {
  if (node->m_level > level) {
    int32_t index = PickBranch(branch.m_rect, node);
    Node* other = nullptr;
    if (!InsertRectRec(branch, node->m_branch[index].m_pChild, &other, level)) {
      node->m_branch[index].m_rect = Combine(branch.m_rect, node->m_branch[index].m_rect);
      return false;
    }
    node->m_branch[index].m_rect = NodeCover(node->m_branch[index].m_pChild);
    Branch b;
    b.m_pChild = other;
    b.m_rect = NodeCover(other);
    b.m_data = DATA();
    return AddBranch(b, node, newNode);
  }
  return AddBranch(branch, node, newNode);
}

RTREE_TEMPLATE
void RTREE_QUAL::InsertRect(const Branch& branch, int32_t level) {
  Node* other = nullptr;
  if (InsertRectRec(branch, m_pRoot, &other, level)) {
    Node* root = NewNode(m_pRoot->m_level + 1);
    Branch b;
    b.m_data = DATA();
    b.m_rect = NodeCover(m_pRoot);
    b.m_pChild = m_pRoot;
    AddBranch(b, root, nullptr);
    b.m_rect = NodeCover(other);
    b.m_pChild = other;
    AddBranch(b, root, nullptr);
    m_pRoot = root;
  }
}

RTREE_TEMPLATE
void RTREE_QUAL::InsertInstance(const ELEM min[2], const ELEM max[2], DATA data) {
  Branch b;
  for (int d = 0; d < 2; ++d) {
    b.m_rect.m_min[d] = min[d];
    b.m_rect.m_max[d] = max[d];
  }
  b.m_pChild = nullptr;
  b.m_data = data;
  InsertRect(b, 0);
}

RTREE_TEMPLATE
bool RTREE_QUAL::RemoveRectRec(const Rect& rect, DATA data, Node* node, ReinsertList& list) {
  if (node->m_level > 0) {
    for (int32_t i = 0; i < node->m_count; ++i) {
      if (!Overlap(rect, node->m_branch[i].m_rect)) continue;
      Node* child = node->m_branch[i].m_pChild;
      if (RemoveRectRec(rect, data, child, list)) continue;
      if (child->m_count >= MINNODES) {
        node->m_branch[i].m_rect = NodeCover(child);
      } else {
        list.m_nodes.push_back(child);
        DisconnectBranch(node, i);
      }
      return false;
    }
    return true;
  }
  for (int32_t i = 0; i < node->m_count; ++i)
    if (node->m_branch[i].m_data == data) {
      DisconnectBranch(node, i);
      return false;
    }
  return true;
}

RTREE_TEMPLATE
bool RTREE_QUAL::RemoveRect(const Rect& rect, DATA data) {
  ReinsertList list;
  if (RemoveRectRec(rect, data, m_pRoot, list)) return true;
  // Nodes left too small: their branches go back in at their own levels.
  for (auto it = list.m_nodes.rbegin(); it != list.m_nodes.rend(); ++it) {
    Node* node = *it;
    for (int32_t i = 0; i < node->m_count; ++i) InsertRect(node->m_branch[i], node->m_level);
    m_pool.Free(node);
  }
  if (m_pRoot->m_count == 1 && m_pRoot->m_level > 0) {
    Node* child = m_pRoot->m_branch[0].m_pChild;
    m_pool.Free(m_pRoot);
    m_pRoot = child;
  }
  return false;
}

RTREE_TEMPLATE
bool RTREE_QUAL::SearchRec(const Node* node, const Rect& rect, int32_t* found, Visitor visitor, void* context) const {
  for (int32_t i = 0; i < node->m_count; ++i) {
    if (!Overlap(rect, node->m_branch[i].m_rect)) continue;
    if (node->m_level > 0) {
      if (!SearchRec(node->m_branch[i].m_pChild, rect, found, visitor, context)) return false;
    } else {
      ++*found;
      if (visitor && !visitor(node->m_branch[i].m_data, context)) return false;
    }
  }
  return true;
}

RTREE_TEMPLATE
int32_t RTREE_QUAL::Search(const ELEM min[2], const ELEM max[2], Visitor visitor, void* context) {
  Rect rect;
  for (int d = 0; d < 2; ++d) {
    rect.m_min[d] = min[d];
    rect.m_max[d] = max[d];
  }
  const bool outer = m_fSearching;
  m_fSearching = true;
  int32_t found = 0;
  SearchRec(m_pRoot, rect, &found, visitor, context);
  m_fSearching = outer;
  return found;
}

RTREE_TEMPLATE
void RTREE_QUAL::RemoveAll() {
  m_pool.FreeAll();
  m_pRoot = NewNode(0);
}

RTREE_TEMPLATE
int32_t RTREE_QUAL::CountRec(const Node* node) const {
  if (node->m_level == 0) return node->m_count;
  int32_t n = 0;
  for (int32_t i = 0; i < node->m_count; ++i) n += CountRec(node->m_branch[i].m_pChild);
  return n;
}

RTREE_TEMPLATE
int32_t RTREE_QUAL::Count() const { return CountRec(m_pRoot); }

RTREE_TEMPLATE
bool RTREE_QUAL::CheckRec(const Node* node, bool root) const {
  if (node->m_count > MAXNODES || node->m_level < 0) return false;
  if (!root && node->m_count < MINNODES) return false;
  if (root && node->m_level > 0 && node->m_count < 2) return false;
  if (node->m_level == 0) return true;
  for (int32_t i = 0; i < node->m_count; ++i) {
    const Node* child = node->m_branch[i].m_pChild;
    if (!child || child->m_level != node->m_level - 1 || child->m_count == 0) return false;
    Rect cover = NodeCover(child);
    const Rect& r = node->m_branch[i].m_rect;
    for (int d = 0; d < 2; ++d)
      if (cover.m_min[d] < r.m_min[d] || cover.m_max[d] > r.m_max[d]) return false;
    if (!CheckRec(child, false)) return false;
  }
  return true;
}

RTREE_TEMPLATE
bool RTREE_QUAL::CheckStructure() const { return CheckRec(m_pRoot, true); }

template class RTreeNodePool<CollisionTree::Node>;
template class RTree<CInstance*, float, float, 6, 2>;
