/*
 * Copies a definition by storing it in a memory archive and loading it into the target, so the
 * concrete class need not be known here.
 */
#include "views/plot/PlotDefCopy.h"

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CFile.h"

bool AssignDrawDef(DrawDef& to, const DrawDef& from) {
    if (to.GetRuntimeClass() != from.GetRuntimeClass())
        return false;
    if (&to == &from)
        return true;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        const_cast<DrawDef&>(from).Serialize(ar); // storing reads the definition only
        // Closing writes out what the archive still buffers; without it the loading below could
        // find too little data.
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    to.Serialize(ar);
    ar.Close();
    return true;
}

std::unique_ptr<DrawDef> CopyDrawDef(const DrawDef& from) {
    CObject* made = from.GetRuntimeClass()->CreateObject();
    auto* def = dynamic_cast<DrawDef*>(made);
    if (!def) {
        delete made;
        return nullptr;
    }
    std::unique_ptr<DrawDef> copy(def);
    if (!AssignDrawDef(*copy, from))
        return nullptr;
    return copy;
}
