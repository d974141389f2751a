// GrpObjList: the base of the listing groups that list objects one at a time: it finds the
// objects from the run's ids (or takes the context's explicit object, or in the page
// designer a default one), loads one, draws it as a listing that flows down the page, and
// releases it before the next. A loaded object is deleted on reset unless it is the
// context's explicit object or the method being generated.
#pragma once

#include "report/engine/RptGrp.h"

class CStringArray;
class Method;

class GrpObjList : public RptGrp {
public:
    explicit GrpObjList(DrawDef* def = nullptr) : RptGrp(def) {}
    // Copies and assignments take the RptGrp part only: nothing counted or loaded.
    GrpObjList(const GrpObjList& other) : RptGrp(other) {}
    GrpObjList& operator=(const GrpObjList& other);
    RptGrp& operator=(const RptGrp& other) override;
    ~GrpObjList() override { Release(); }

    void ResetData() override { Release(); }
    int TotalProgressTicks() override { return 2 * GetNumObjs(); }
    bool TakesClass(int dbClass) const override {
        return ListsGeneratedMethod(dbClass) || WayFrom(dbClass) != nullptr;
    }
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    // The number of objects to list; counted once until the next reset.
    int GetNumObjs();
    // Loads object `index` (the explicit object, a default one, or one read by id); nothing
    // is held when it cannot be loaded.
    void LoadData(int index);
    CObject* Object() const { return m_object; }
    const Ids& ObjectIds() const { return m_objIds; }

protected:
    // The way from the id of an object of a run to the id of the listed object behind it, 0 for none.
    using IdWay = UINT (*)(UINT id);

    // Whether `object` is of the listed class.
    virtual bool IsListed(const CObject* object) const = 0;
    // The way from ids of class `dbClass`; null when no listed object is reached through them.
    virtual IdWay WayFrom(int dbClass) const = 0;
    // Whether an object reached twice is listed twice.
    virtual bool KeepsDuplicates(int dbClass) const { return false; }
    // Told when a count by ids starts, and of each object id it appends with the run's id
    // `from` that gave it; for listings that keep something beside each object id.
    virtual void CountStarted() {}
    virtual void Appended(int dbClass, UINT from) {}
    // Told when object `index` has been read by id.
    virtual void Fetched(int index) {}
    // Whether a run on objects of class `dbClass` lists the method being generated instead.
    virtual bool ListsGeneratedMethod(int dbClass) const { return false; }
    // The object the page designer lists, owned by the group; null for the method being
    // generated.
    virtual CObject* NewDefault() const = 0;
    // Reads object `id`; null when it cannot be read.
    virtual CObject* Fetch(UINT id) const = 0;
    // The message of an object that cannot be read, formatted with its id.
    virtual UINT FetchFailure() const = 0;
    // The progress texts before loading object i of n and before drawing it.
    virtual CString LoadAction(int i, int n) const = 0;
    virtual CString DrawAction(int i, int n) const = 0;
    // Whether the print loop asks before each object whether to go on.
    virtual bool AsksBeforeEachObject() const { return false; }
    // Draws the loaded object from `pen` within `rect`; the pen is left under what was drawn.
    virtual CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) = 0;

    // An action text of `id` formatted with the position i + 1 of n.
    static CString Position(UINT id, int i, int n);
    // The drawing action of object i of n, named `name`.
    static CString Named(int i, int n, const CString& name);
    // The host's text `id`, and that text formatted with `name`.
    static CString HostText(UINT id);
    static CString HostText(UINT id, const CString& name);

    // The way of a run on the listed objects themselves.
    static UINT Itself(UINT id) { return id; }
    // For the listings of stored methods of type `type`, the way of a run on methods: `id` when it
    // is one of that type, else 0.
    static UINT MethodOfType(int type, UINT id);
    // Reads stored method `id`; null when it cannot be read or is not listed here.
    CObject* FetchMethod(UINT id) const;
    // A method for the page designer, named by the host's "new" text.
    static Method* NameForDesign(Method* method);

    // `lines` under the text heading, when the pen is not outside.
    CDC* DrawTextLines(CDC* dc, CPoint& pen, const CRect& rect, CStringArray& lines, int headFont,
                       int textFont);
    // A table of `rows` under `title`, read through `fields`, in the look of the group's
    // table definition or, when it has none, in the group's fonts. With `hideBlankCols` the
    // columns empty in every row are left out. The group's definition is left as it is.
    CDC* DrawRecords(CDC* dc, const CString& title, const FieldDefs* fields, CObArray& rows, CPoint& pen,
                     const CRect& rect, int hideBlankCols = 0);

private:
    // In a run on methods, the first listing group of the report's body that takes methods logs
    // each method that no listing group of the body lists, so that a report without it never
    // passes for complete.
    void LogUnlistedMethods();
    // The id of the listed object behind `id` of class `dbClass`; 0 for none.
    UINT MapId(int dbClass, UINT id) const;
    void Release();
    void Hold(CObject* object, int owns);
    // The height of the current object's listing from `pen`, drawn aside where no page breaks.
    int ListingHeight(CPoint pen, const CRect& rect, DrawDef* def);

    CObject* m_object = nullptr;
    int m_owns = 0;
    Ids m_objIds;
    int m_count = -1;
};
