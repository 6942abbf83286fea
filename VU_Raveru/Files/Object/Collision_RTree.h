// A Guttman R-tree with quadratic split over two-dimensional boxes, with its
// nodes taken from a pool of fixed-size blocks. The collision trees use
// RTree<CInstance*, float, float, 6, 2>.
#pragma once
#include <cstdint>

template <typename NODE>
class RTreeNodePool {
 public:
  explicit RTreeNodePool(int32_t blockSize = 1024) : m_blockSize(blockSize) {}
  ~RTreeNodePool() { FreeAll(); }
  RTreeNodePool(const RTreeNodePool&) = delete;
  RTreeNodePool& operator=(const RTreeNodePool&) = delete;

  // A node with count 0 and level -1: from the free list first, else from
  // the last block (a new block when that is full).
  NODE* Alloc();
  void Free(NODE* node);
  void FreeAll();
  int32_t BlockCount() const;

 private:
  struct Block {
    Block* m_pNext;
    NODE* m_pNodes;
  };
  int32_t m_blockSize;
  Block* m_pBlocks = nullptr;  // newest first
  int32_t m_usedInLast = 0;
  NODE* m_pFree = nullptr;  // linked through the first child pointer
};

template <typename DATA, typename ELEM, typename ELEMREAL, int MAXNODES, int MINNODES>
class RTree {
 public:
  struct Rect {
    ELEM m_min[2];
    ELEM m_max[2];
  };
  struct Node;
  struct Branch {
    Rect m_rect;
    Node* m_pChild;
    DATA m_data;
  };
  struct Node {
    int32_t m_count;
    int32_t m_level;  // 0 for a leaf
    Branch m_branch[MAXNODES];
  };
  // Returns false to end the search.
  typedef bool (*Visitor)(DATA data, void* context);

  explicit RTree(int32_t blockSize = 1024);
  ~RTree();
  RTree(const RTree&) = delete;
  RTree& operator=(const RTree&) = delete;

  void InsertInstance(const ELEM min[2], const ELEM max[2], DATA data);
  // False when removed, true when not found.
  bool RemoveRect(const Rect& rect, DATA data);
  // Leaf entries met (each given to the visitor while it returns true).
  int32_t Search(const ELEM min[2], const ELEM max[2], Visitor visitor, void* context);
  // The cover of the root's branches.
  Rect RootCover() const;
  // Everything out; an empty leaf root again.
  void RemoveAll();

  const Node* Root() const { return m_pRoot; }
  // Leaf entries in the tree.
  int32_t Count() const;
  // Node counts within bounds, levels descending by one, each branch box
  // holding its child's cover.
  bool CheckStructure() const;

  static ELEMREAL Area(const Rect& r);
  static bool Overlap(const Rect& a, const Rect& b);
  static Rect Combine(const Rect& a, const Rect& b);

  bool m_fSearching = false;
  RTreeNodePool<Node> m_pool;
  Node* m_pRoot;

 private:
  struct PartitionVars;
  struct ReinsertList;

  Node* NewNode(int32_t level);
  Rect NodeCover(const Node* node) const;
  int32_t PickBranch(const Rect& rect, const Node* node) const;
  bool AddBranch(const Branch& branch, Node* node, Node** newNode);
  void DisconnectBranch(Node* node, int32_t index);
  void SplitNode(Node* node, const Branch& branch, Node** newNode);
  void PickSeeds(PartitionVars& p) const;
  void ChoosePartition(PartitionVars& p) const;
  void Classify(int32_t index, int32_t group, PartitionVars& p) const;
  bool InsertRectRec(const Branch& branch, Node* node, Node** newNode, int32_t level);
  void InsertRect(const Branch& branch, int32_t level);
  bool RemoveRectRec(const Rect& rect, DATA data, Node* node, ReinsertList& list);
  bool SearchRec(const Node* node, const Rect& rect, int32_t* found, Visitor visitor, void* context) const;
  void FreeNodes(Node* node);
  int32_t CountRec(const Node* node) const;
  bool CheckRec(const Node* node, bool root) const;
};

class CInstance;
typedef RTree<CInstance*, float, float, 6, 2> CollisionTree;
