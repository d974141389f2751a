#include "platform/framework/fields/FieldCatalog.h"

#include "platform/framework/database/SqlCursor.h"

#include <map>
#include <memory>

namespace {
const char kColumns[] = "select f.id, f.tablename, f.columnname, f.type, f.size, f.caption, f.unit, f.width, "
                        "f.precision, f.enumeration, f.enumeration is null from fieldcatalog f ";

// The value texts of every enumeration, by enumeration id.
int LoadEnumerations(SqlConnection* connection, std::map<int, EnumDefs>& enums) {
    SqlCursor cursor(connection);
    int id = 0, value = 0;
    CString text;
    if (int status =
            cursor.Statement("select enumeration, value, text from fieldenum order by enumeration, seq"))
        return status;
    cursor.Outvar(1, &id);
    cursor.Outvar(2, &value);
    cursor.Outvar(3, &text);
    if (int status = cursor.Execute())
        return status;
    int status = 0;
    while ((status = cursor.Fetch()) == 0)
        enums[id].Add(value, text);
    return status == SqlCursor::SqlNoData ? 0 : status;
}

// Runs a catalogue query whose inputs are already bound and appends its fields.
int FetchFields(SqlConnection* connection, SqlCursor& cursor, FieldDefs& fields) {
    std::map<int, EnumDefs> enums;
    if (int status = LoadEnumerations(connection, enums))
        return status;
    UINT id = 0;
    CString table, column, caption, unit;
    int type = 0, size = 0, width = 0, precision = 0, enumeration = 0, noEnumeration = 0;
    cursor.Outvar(1, &id);
    cursor.Outvar(2, &table);
    cursor.Outvar(3, &column);
    cursor.Outvar(4, &type);
    cursor.Outvar(5, &size);
    cursor.Outvar(6, &caption);
    cursor.Outvar(7, &unit);
    cursor.Outvar(8, &width);
    cursor.Outvar(9, &precision);
    cursor.Outvar(10, &enumeration);
    cursor.Outvar(11, &noEnumeration);
    if (int status = cursor.Execute())
        return status;
    int status = 0;
    while ((status = cursor.Fetch()) == 0) {
        auto field = std::make_unique<FieldDef>(id, type, size, table, column, caption);
        field->SetUnit(unit);
        field->SetFormat(width, precision);
        if (!noEnumeration && enums.count(enumeration))
            field->SetEnumDefs(enums[enumeration]);
        fields.Append(field.release());
    }
    return status == SqlCursor::SqlNoData ? 0 : status;
}
} // namespace

int FieldCatalog::Load(SqlConnection* connection, LPCTSTR table, FieldDefs& fields) {
    SqlCursor cursor(connection);
    const CString wanted = table ? table : "";
    const int all = table ? 0 : 1;
    if (int status = cursor.Statement(CString(kColumns) +
                                      "where :all = 1 or lower(f.tablename) = lower(:tab) order by f.id"))
        return status;
    cursor.Invar(":all", &all);
    cursor.Invar(":tab", &wanted);
    return FetchFields(connection, cursor, fields);
}

int FieldCatalog::LoadViewable(SqlConnection* connection, int dbClass, FieldDefs& fields) {
    SqlCursor cursor(connection);
    if (int status = cursor.Statement(CString(kColumns) + "join fieldview v on v.field_id = f.id "
                                                          "where v.dbclass = :class order by f.id"))
        return status;
    cursor.Invar(":class", &dbClass);
    return FetchFields(connection, cursor, fields);
}

int FieldCatalog::Store(SqlConnection* connection, const FieldDef& field,
                        const std::vector<int>& viewableIn) {
    SqlCursor cursor(connection);
    const UINT id = field.GetId();
    const int type = field.Type(), size = field.Size(), width = field.GetWidth(),
              precision = field.GetPrecision();
    const int noEnumeration = field.GetEnumDefs() ? 0 : 1;
    const int enumeration = static_cast<int>(id);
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
    if (status == 0)
        status = run("delete from fieldenum where enumeration = :enum",
                     [&] { cursor.Invar(":enum", &enumeration); });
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
