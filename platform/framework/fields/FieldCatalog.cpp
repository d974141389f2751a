/*
 * Moves field definitions between FieldDefs lists and the catalogue tables. Both loading calls put
 * their own clauses behind the same column list and share FetchFields, which relies on rows sorted
 * by field id and then by seq to fold the joined rows back into fields. Store works the other way,
 * one statement after another, and replaces the enumeration and view rows the field had. Each call
 * returns 0 or the status of the first failure; fields read before a failed fetch stay in the
 * list.
 */
#include "platform/framework/fields/FieldCatalog.h"

#include "platform/framework/database/SqlCursor.h"

#include <memory>

namespace {
// A field's row comes once for each text of its enumeration, in order, or once with none.
const char kColumns[] = "select f.id, f.tablename, f.columnname, f.type, f.size, f.caption, f.unit, f.width, "
                        "f.precision, e.enumeration is null, e.value, e.text from fieldcatalog f "
                        "left join fieldenum e on e.enumeration = f.enumeration ";

// Runs a catalogue query whose inputs are already bound and appends its fields.
int FetchFields(SqlCursor& cursor, FieldDefs& fields) {
    UINT id = 0;
    CString table, column, caption, unit, text;
    int type = 0, size = 0, width = 0, precision = 0, noText = 0, value = 0;
    // The numbers follow the order of kColumns, so a column added there must be matched here.
    // Fetch writes into these variables, which therefore have to live as long as the loop.
    cursor.Outvar(1, &id);
    cursor.Outvar(2, &table);
    cursor.Outvar(3, &column);
    cursor.Outvar(4, &type);
    cursor.Outvar(5, &size);
    cursor.Outvar(6, &caption);
    cursor.Outvar(7, &unit);
    cursor.Outvar(8, &width);
    cursor.Outvar(9, &precision);
    cursor.Outvar(10, &noText);
    cursor.Outvar(11, &value);
    cursor.Outvar(12, &text);
    if (int status = cursor.Execute())
        return status;
    std::unique_ptr<FieldDef> field;
    EnumDefs enums;
    // Finishes the field being gathered: it gets its texts and passes to the list, which takes the
    // released pointer. Emptying enums keeps the texts from leaking into the next field.
    const auto append = [&] {
        if (!field)
            return;
        if (enums.GetSize() > 0)
            field->SetEnumDefs(enums);
        fields.Append(field.release());
        enums.RemoveAll();
    };
    int status = 0;
    while ((status = cursor.Fetch()) == 0) {
        // For rows (7, "Low"), (7, "High") and (9, no text), the first starts field 7, the second
        // only adds a text, and the third stores 7 with two texts and starts 9.
        if (!field || field->GetId() != id) {
            append();
            field = std::make_unique<FieldDef>(id, type, size, table, column, caption);
            field->SetUnit(unit);
            field->SetFormat(width, precision);
        }
        // noText is set when the left join found no enumeration entry, and then value and text of
        // this row mean nothing.
        if (!noText)
            enums.Add(value, text);
    }
    // The last field has no following row to trigger its storing.
    append();
    return status == SqlCursor::SqlNoData ? 0 : status;
}
} // namespace

int FieldCatalog::Load(SqlConnection* connection, LPCTSTR table, FieldDefs& fields) {
    SqlCursor cursor(connection);
    const CString wanted = table ? table : "";
    // With a null table :all is 1 and the condition holds for every row, so one statement serves
    // both cases.
    const int all = table ? 0 : 1;
    if (int status = cursor.Statement(
            CString(kColumns) + "where :all = 1 or lower(f.tablename) = lower(:tab) order by f.id, e.seq"))
        return status;
    cursor.Invar(":all", &all);
    cursor.Invar(":tab", &wanted);
    return FetchFields(cursor, fields);
}

int FieldCatalog::LoadViewable(SqlConnection* connection, int dbClass, FieldDefs& fields) {
    SqlCursor cursor(connection);
    if (int status = cursor.Statement(CString(kColumns) + "join fieldview v on v.field_id = f.id "
                                                          "where v.dbclass = :class order by f.id, e.seq"))
        return status;
    cursor.Invar(":class", &dbClass);
    return FetchFields(cursor, fields);
}

// A failure midway leaves the earlier statements to the caller, who decides on commit or rollback
// for the whole.
int FieldCatalog::Store(SqlConnection* connection, const FieldDef& field,
                        const std::vector<int>& viewableIn) {
    SqlCursor cursor(connection);
    const UINT id = field.GetId();
    const int type = field.Type(), size = field.Size(), width = field.GetWidth(),
              precision = field.GetPrecision();
    const int noEnumeration = field.GetEnumDefs() ? 0 : 1;
    // The enumeration is numbered by the field's own id, so its fieldenum rows belong to this
    // field alone and can be replaced freely.
    const int enumeration = static_cast<int>(id);
    // Keeps the order each statement needs: set the text, bind its variables, execute. All of them
    // reuse one cursor.
    auto run = [&cursor](LPCTSTR sql, auto bind) {
        if (int status = cursor.Statement(sql))
            return status;
        bind();
        return cursor.Execute();
    };
    int status = run(
        "insert into fieldcatalog (id, tablename, columnname, type, size, caption, unit, width, "
        "precision, enumeration) values (:id, :tab, :col, :type, :size, :cap, :unit, :width, :prec, :enum) "
        "on conflict (id) do update set tablename = excluded.tablename, columnname = excluded.columnname, "
        "type = excluded.type, size = excluded.size, caption = excluded.caption, unit = excluded.unit, "
        "width = excluded.width, precision = excluded.precision, enumeration = excluded.enumeration",
        [&] {
            cursor.Invar(":id", &id);
            cursor.Invar(":tab", &field.GetTable());
            cursor.Invar(":col", &field.GetColumn());
            cursor.Invar(":type", &type);
            cursor.Invar(":size", &size);
            cursor.Invar(":cap", &field.GetCaption());
            cursor.Invar(":unit", &field.GetUnit());
            cursor.Invar(":width", &width);
            cursor.Invar(":prec", &precision);
            cursor.Invar(":enum", &enumeration, &noEnumeration);
        });
    // The old texts go first, even when the field no longer has an enumeration, so a list cut from
    // five texts to three leaves no leftovers.
    if (status == 0)
        status = run("delete from fieldenum where enumeration = :enum",
                     [&] { cursor.Invar(":enum", &enumeration); });
    // The position is stored as seq, which brings the texts back in list order even when their
    // values do not ascend.
    for (int i = 0; status == 0 && field.GetEnumDefs() && i < field.GetEnumDefs()->GetSize(); ++i) {
        const EnumDef& def = field.GetEnumDefs()->GetAt(i);
        status = run(
            "insert into fieldenum (enumeration, seq, value, text) values (:enum, :seq, :value, :text)", [&] {
                cursor.Invar(":enum", &enumeration);
                cursor.Invar(":seq", &i);
                cursor.Invar(":value", &def.m_value);
                cursor.Invar(":text", &def.m_text);
            });
    }
    if (status == 0)
        status = run("delete from fieldview where field_id = :id", [&] { cursor.Invar(":id", &id); });
    // A class named twice in viewableIn does no harm, because the insert passes over conflicts.
    for (const int& dbClass : viewableIn) {
        if (status != 0)
            break;
        status =
            run("insert into fieldview (field_id, dbclass) values (:id, :class) on conflict do nothing", [&] {
                cursor.Invar(":id", &id);
                cursor.Invar(":class", &dbClass);
            });
    }
    return status;
}
