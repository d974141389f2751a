/*
 * Reads the legend values of many objects in one query and indexes the rows by object id. The
 * constructor does all the reading; lookups then use only the maps, and the row pointers they give
 * live as long as m_rows.
 */
#include "report/engine/LegendRows.h"

#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"

LegendRows::LegendRows(const Ids& ids, int dbClass, FieldDefPtrs& wanted)
    : m_key(0, FieldDef::Id, 4, SqlHelper::ClassTable(dbClass), "id") {
    Ids objects;
    // Ids are marked as asked even if no row comes back, so Holds can be true where First gives
    // null.
    for (int i = 0; i < ids.GetSize(); ++i)
        if (ids[i] != 0 && m_asked.insert(ids[i]).second)
            objects.Add(ids[i]);
    if (objects.GetSize() == 0 || wanted.GetSize() == 0)
        return;
    // The wanted fields themselves are laid out as alone, and the key after them.
    FieldDefPtrs read(0);
    for (int i = 0; i < wanted.GetSize(); ++i)
        read.Add(wanted.GetAt(i));
    read.Add(&m_key);
    SqlHelper::FigureOffsets(read);
    FieldDefPtrs order(0);
    Viewer::Apply(read, dbClass, objects, order, m_rows, 0);
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        int id = 0;
        m_key.Get(m_rows.GetAt(i), id);
        // A new id starts with its first row and count 0; later rows only raise the count.
        ++m_byId.try_emplace(static_cast<UINT>(id), m_rows.GetAt(i), 0).first->second.second;
    }
}

const void* LegendRows::First(UINT id, int& found) const {
    const auto at = m_byId.find(id);
    found = at == m_byId.end() ? 0 : at->second.second;
    return at == m_byId.end() ? nullptr : at->second.first;
}
