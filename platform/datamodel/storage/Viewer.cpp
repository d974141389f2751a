#include "platform/datamodel/storage/Viewer.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/SqlDialect.h"
#include "platform/framework/database/SqlRow.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/ui/MsgBoard.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

// How the tables join: the first table's column refers to the second table's id. The rows of the
// first table under one row of the second come in the order of `order` (its columns), as the
// database file's index on the column gives them, on every engine.
struct Link {
    const char* table;
    const char* column;
    const char* parent;
    const char* order;
};

// Peak-level tables hang below the peak, so that a query mixing them yields one row per
// peak rather than their cross product.
constexpr Link kLinks[] = {{"chromatogram", "injection_id", "injection", "id"},
                           {"injection", "vial_id", "vial", "id"},
                           {"vial", "sampleset_id", "sampleset", "id"},
                           {"sampleset", "project_id", "project", "id"},
                           {"sampleset", "chromsysconfig_id", "chromsysconfig", "id"},
                           {"result", "chrom_id", "chromatogram", "id"},
                           {"result", "resultset_id", "resultset", "id"},
                           {"result", "calcurve_id", "calcurve", "id"},
                           {"peak", "result_id", "result", "peak_no, id"},
                           {"peakgpc", "peak_id", "peak", "id"},
                           {"libmatch", "peak_id", "peak", "hit"},
                           {"calpoint", "curve_id", "calcurve", "seq"},
                           {"calavg", "curve_id", "calcurve", "level"},
                           {"chrom3d", "chrom_id", "chromatogram", "id"},
                           {"uvlibspectrum", "library_id", "library", "id, dated"},
                           {"msulibspectrum", "library_id", "library", "id, dated"},
                           {"gradient", "instmeth_id", "method", "seq"}};

bool IsZelvar(const std::string& table) {
    return table == "library" || table == "uvlibspectrum" || table == "msulibspectrum";
}

// A table name as the field gives it, folded to lower case without a "zelvar." prefix;
// empty when it is not a plain name.
std::string PlainName(const CString& text) {
    std::string name(static_cast<LPCTSTR>(text));
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name.rfind("zelvar.", 0) == 0) {
        name.erase(0, 7);
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return {};
        }
    }
    return name;
}

std::string Qualified(const std::string& table) {
    return IsZelvar(table) ? "zelvar." + table : table;
}

// The joins that reach every table from the base, found breadth first over the links.
class JoinPlan {
public:
    explicit JoinPlan(const std::string& base) { m_reached[base] = ""; }

    bool Reach(const std::string& table) {
        if (m_reached.count(table)) {
            return true;
        }
        std::map<std::string, std::pair<std::string, std::string>> from; // table: (previous, join)
        // A table below its previous one: the columns of its row order.
        std::map<std::string, std::vector<std::string>> orders;
        std::deque<std::string> queue;
        for (const auto& [t, join] : m_reached) {
            queue.push_back(t);
            from[t] = {"", ""};
        }
        while (!queue.empty()) {
            const std::string at = queue.front();
            queue.pop_front();
            for (const Link& l : kLinks) {
                std::string next, on;
                if (l.parent == at && !from.count(l.table)) {
                    next = l.table;
                    on = next + "." + l.column + " = " + at + ".id";
                    orders[next] = OrderOf(l);
                } else if (l.table == at && !from.count(l.parent)) {
                    next = l.parent;
                    on = at + "." + l.column + " = " + next + ".id";
                } else {
                    continue;
                }
                from[next] = {at, " LEFT JOIN " + Qualified(next) + " AS " + next + " ON " + on};
                if (next == table) {
                    Add(table, from, orders);
                    return true;
                }
                queue.push_back(next);
            }
        }
        return false;
    }

    std::string Joins() const {
        std::string out;
        for (const std::string& t : m_order) {
            out += m_reached.at(t);
        }
        return out;
    }
    // The columns that order the rows the joins to tables below others bring under one base row,
    // each "table.column".
    const std::vector<std::string>& RowOrder() const { return m_rowOrder; }

private:
    // `link`'s order columns, each with its table.
    static std::vector<std::string> OrderOf(const Link& link) {
        std::vector<std::string> out;
        const std::string columns = link.order;
        for (size_t at = 0; at < columns.size();) {
            const size_t comma = std::min(columns.find(", ", at), columns.size());
            out.push_back(std::string(link.table) + "." + columns.substr(at, comma - at));
            at = comma + 2;
        }
        return out;
    }

    void Add(const std::string& table, std::map<std::string, std::pair<std::string, std::string>>& from,
             const std::map<std::string, std::vector<std::string>>& orders) {
        std::vector<std::string> path;
        for (std::string t = table; !m_reached.count(t); t = from[t].first) {
            path.push_back(t);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            m_reached[*it] = from[*it].second;
            m_order.push_back(*it);
            if (const auto order = orders.find(*it); order != orders.end())
                m_rowOrder.insert(m_rowOrder.end(), order->second.begin(), order->second.end());
        }
    }

    std::map<std::string, std::string> m_reached; // table: its join
    std::vector<std::string> m_order;
    std::vector<std::string> m_rowOrder;
};

// The SQL expression of a field, or empty when it has no reachable column.
std::string Column(const FieldDef* field, JoinPlan& plan) {
    const std::string table = PlainName(field->GetTable());
    const std::string column = PlainName(field->GetColumn());
    if (table.empty() || column.empty() || !plan.Reach(table)) {
        return {};
    }
    return table + "." + column;
}

// One output column and where its value goes.
struct Output {
    const FieldDef* field = nullptr;
    int i = 0;
    double d = 0.0;
    CString s;
    OraDate date;
    std::vector<BYTE> bytes;
    int isNull = 0;
};

bool IsIntegral(int type) {
    return type == FieldDef::Id || type == FieldDef::Short || type == FieldDef::Long ||
           type == FieldDef::Enumeration || type == FieldDef::Boolean;
}

void Store(const Output& out, void* row) {
    const FieldDef& f = *out.field;
    if (out.isNull) {
        f.SetNull(row);
    } else if (IsIntegral(f.Type())) {
        f.Set(row, out.i);
    } else if (f.Type() == FieldDef::Float || f.Type() == FieldDef::Double) {
        f.Set(row, out.d);
    } else if (f.Type() == FieldDef::DateTime || f.Type() == FieldDef::Date) {
        f.Set(row, COleDateTime(out.date.GetYear(), out.date.GetMonth(), out.date.GetDay(),
                                out.date.GetHour(), out.date.GetMinute(), out.date.GetSecond()));
    } else if (f.Type() == FieldDef::Text) {
        f.Set(row, out.s, 0);
    } else if (f.Type() == FieldDef::Bytes) {
        // A stored block longer than the field keeps its first bytes; a shorter one is zero-filled.
        auto* place = static_cast<BYTE*>(f.GetDataPtr(row));
        const size_t size = static_cast<size_t>(f.Size());
        std::fill(place, place + size, BYTE{0});
        std::copy_n(out.bytes.begin(), std::min(size, out.bytes.size()), place);
    }
}

// What a message calls a value of a row read: a peak's value as the peak's loader calls it, so that
// the report tells it once, any other as a value of a row of the object listed. The columns that
// name it are read only for such a message: no output takes them.
class RowValueNames {
public:
    // `columns`: the query's columns before the names' own.
    RowValueNames(const std::string& base, const std::deque<Output>& outputs, int columns)
        : m_base(base), m_outputs(outputs), m_first(columns),
          m_peaks(std::any_of(outputs.begin(), outputs.end(),
                              [](const Output& out) { return IsPeakField(out); })) {}

    // The columns the names are made of, after the query's own: the object's id, and where a
    // peak's fields are read, the peak's number and result.
    std::string Columns() const {
        return ", " + m_base + ".id" + (m_peaks ? ", peak.peak_no, peak.result_id" : "");
    }

    // Makes the names describe the query's values.
    void Bind(DbQuery& query) const {
        query.Describe([this](const SqlRow& row, int position, const CString& column) {
            return Name(row, position, column);
        });
    }

private:
    static bool IsPeakField(const Output& out) { return PlainName(out.field->GetTable()) == "peak"; }

    CString Name(const SqlRow& row, int position, const CString& column) const {
        const auto at = static_cast<size_t>(position - 1);
        if (m_peaks && at < m_outputs.size() && IsPeakField(m_outputs[at]))
            return SqlHelper::PeakValue(column, static_cast<int>(row.Int(m_first + 1)),
                                        static_cast<UINT>(row.Int(m_first + 2)));
        CString value;
        value.Format("the %s of a row of %s %u", static_cast<LPCTSTR>(column), m_base.c_str(),
                     static_cast<UINT>(row.Int(m_first)));
        return value;
    }

    const std::string& m_base;
    const std::deque<Output>& m_outputs;
    const int m_first; // the object's id, from 0
    const bool m_peaks;
};

// "a, b, c".
std::string Joined(const std::vector<std::string>& columns) {
    std::string out;
    for (const std::string& column : columns)
        out += (out.empty() ? "" : ", ") + column;
    return out;
}

// The rows of a query that the caller asks for in no order of its own: in the order of the id
// list, and under one listed row in the order of the tables below it. The database gives those
// keys with the rows rather than sorting by them: the rows nearly always come in key order, and are
// sorted here only when they do not. NULL sorts first.
class ListOrder {
public:
    // Whether keys of these columns (each "table.column") compare here: whole numbers all but a
    // library spectrum's date, which is left to the database.
    static bool Applies(const std::vector<std::string>& columns) {
        return std::none_of(columns.begin(), columns.end(),
                            [](const std::string& column) { return column.ends_with(".dated"); });
    }

    explicit ListOrder(size_t keys) : m_current(keys) {}

    // The keys' outputs, after the query's own.
    void Bind(DbQuery& query) {
        for (Key& key : m_current)
            query.Out(key.value, &key.isNull);
    }

    // Keeps a row read with its keys.
    void Add(void* row) {
        const size_t first = m_keys.size();
        for (const Key& key : m_current)
            m_keys.push_back(key.isNull ? -std::numeric_limits<double>::infinity() : key.value);
        if (!m_rows.empty() && m_sorted)
            m_sorted = !Before(first, first - m_current.size());
        m_rows.push_back(row);
    }

    // Hands the rows kept to `rows`, in key order.
    void MoveTo(RowArray& rows) {
        if (!m_sorted)
            Sort();
        for (void* row : m_rows)
            rows.Add(row);
        m_rows.clear();
    }

private:
    struct Key {
        double value = 0.0; // whole numbers, exact
        int isNull = 0;
    };

    // Puts the rows kept in key order, rows of equal keys as they came.
    void Sort() {
        std::vector<size_t> order(m_rows.size());
        std::iota(order.begin(), order.end(), size_t{0});
        const size_t width = m_current.size();
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return Before(a * width, b * width); });
        std::vector<void*> sorted;
        sorted.reserve(order.size());
        for (size_t i : order)
            sorted.push_back(m_rows[i]);
        m_rows.swap(sorted);
    }

    // Whether the keys from index `a` come before those from `b`.
    bool Before(size_t a, size_t b) const {
        return std::lexicographical_compare(m_keys.begin() + a, m_keys.begin() + a + m_current.size(),
                                            m_keys.begin() + b, m_keys.begin() + b + m_current.size());
    }

    std::vector<Key> m_current;
    std::vector<double> m_keys; // each row's, one row after another
    std::vector<void*> m_rows;
    bool m_sorted = true;
};

int Run(FieldDefPtrs& wanted, int dbClass, const CString& idList, bool withDates, FieldDefPtrs& orderBy,
        RowArray& rows) {
    const std::string base = PlainName(SqlHelper::ClassTable(dbClass));
    if (base.empty()) {
        MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, "Row query: no table for the database class");
        return 1;
    }
    const int size = SqlHelper::FigureOffsets(wanted);
    JoinPlan plan(base);
    std::deque<Output> outputs; // stable addresses for the cursor
    std::string select;
    for (int i = 0; i < wanted.GetSize(); ++i) {
        const FieldDef* field = wanted.GetAt(i);
        const std::string column = Column(field, plan);
        if (column.empty()) {
            continue;
        }
        select += (select.empty() ? "" : ", ") + column;
        outputs.emplace_back().field = field;
    }
    std::string order;
    for (int i = 0; i < orderBy.GetSize(); ++i) {
        const FieldDef* field = orderBy.GetAt(i);
        const std::string column = Column(field, plan);
        if (column.empty()) {
            continue;
        }
        const bool descending =
            field->IsKindOf(RUNTIME_CLASS(FieldOrder)) && static_cast<const FieldOrder*>(field)->m_descending;
        order += column + (descending ? " DESC, " : ", ");
    }
    const std::string keys = "(" + SqlDialect::IdList(":ids", withDates) +
                             ") AS wanted ON wanted.id = " + base + ".id" +
                             (withDates ? " AND wanted.dated = " + base + ".dated" : "");
    std::vector<std::string> listOrder{"wanted.pos"};
    listOrder.insert(listOrder.end(), plan.RowOrder().begin(), plan.RowOrder().end());
    std::optional<ListOrder> ordered;
    if (order.empty() && ListOrder::Applies(listOrder))
        ordered.emplace(listOrder.size());
    std::string sql = "SELECT " + (select.empty() ? std::string("1") : select);
    size_t columns = std::max<size_t>(outputs.size(), 1);
    if (ordered) {
        sql += ", " + Joined(listOrder);
        columns += listOrder.size();
    }
    const RowValueNames names(base, outputs, static_cast<int>(columns));
    sql += names.Columns();
    sql += " FROM " + Qualified(base) + " AS " + base + " JOIN " + keys + plan.Joins();
    if (!ordered)
        sql += " ORDER BY " + order + Joined(listOrder);
    DbQuery query(sql.c_str());
    query.In(":ids", idList);
    for (Output& out : outputs) {
        const int type = out.field->Type();
        if (IsIntegral(type)) {
            query.Out(out.i, &out.isNull);
        } else if (type == FieldDef::Float || type == FieldDef::Double) {
            query.Out(out.d, &out.isNull);
        } else if (type == FieldDef::DateTime || type == FieldDef::Date) {
            query.Out(out.date, &out.isNull);
        } else if (type == FieldDef::Bytes) {
            query.Out(out.bytes, &out.isNull);
        } else {
            query.Out(out.s, &out.isNull);
        }
    }
    if (ordered)
        ordered->Bind(query);
    names.Bind(query);
    if (!query.Run()) {
        return 1;
    }
    while (query.Next()) {
        void* row = RowArray::NewRow(size);
        for (int i = 0; i < wanted.GetSize(); ++i) {
            wanted.GetAt(i)->SetNull(row); // fields the query cannot read stay missing
        }
        for (const Output& out : outputs) {
            Store(out, row);
        }
        if (ordered)
            ordered->Add(row);
        else
            rows.Add(row);
    }
    if (ordered)
        ordered->MoveTo(rows);
    return 0;
}

} // namespace

int Viewer::Apply(FieldDefPtrs& wanted, int dbClass, const Ids& ids, FieldDefPtrs& orderBy, RowArray& rows,
                  int) {
    return Run(wanted, dbClass, SqlHelper::JsonIds(ids), false, orderBy, rows);
}

int Viewer::Apply(FieldDefPtrs& wanted, int dbClass, const IdentDates& ids, FieldDefPtrs& orderBy,
                  RowArray& rows, int) {
    return Run(wanted, dbClass, SqlHelper::JsonIds(ids), true, orderBy, rows);
}

bool Viewer::Reaches(int dbClass, const FieldDefPtrs& wanted) {
    JoinPlan plan(PlainName(SqlHelper::ClassTable(dbClass)));
    bool named = false;
    for (int i = 0; i < wanted.GetSize(); ++i) {
        const std::string table = PlainName(wanted.GetAt(i)->GetTable());
        if (table.empty())
            continue;
        if (plan.Reach(table))
            return true;
        named = true;
    }
    return !named;
}
