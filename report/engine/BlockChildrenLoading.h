// BlockChildrenLoading: while a block's children load from an archive, the definitions the
// block's own definition lists. A group owns its definition; each child of a block refers to
// one of that list (the block hands them over once its children have loaded), and no other
// reference to a definition read before may become a group's own.
#pragma once

#include <unordered_set>

class CObject;
class MObArray;

class BlockChildrenLoading {
public:
    // Until the end of the scope the groups loaded may take the definitions `listed` holds;
    // with null, none.
    explicit BlockChildrenLoading(const MObArray* listed);
    ~BlockChildrenLoading();
    BlockChildrenLoading(const BlockChildrenLoading&) = delete;
    BlockChildrenLoading& operator=(const BlockChildrenLoading&) = delete;

    // Whether a group being loaded may take `def`, read as a reference, as its own: the block
    // whose children load lists it, and no other child took it. A definition taken is marked so.
    static bool Take(const CObject* def);
    // Whether a child of this scope took `def`.
    bool Took(const CObject* def) const { return m_taken.count(def) != 0; }
    // Whether the children took every definition listed.
    bool TookAll() const { return m_taken.size() == m_listed.size() - m_listed.count(nullptr); }

private:
    std::unordered_set<const CObject*> m_listed;
    std::unordered_set<const CObject*> m_taken;
    BlockChildrenLoading* m_previous;
};
