/*
 * Checks the bytes CArchive writes and what it accepts when reading, using small serializable
 * classes and memory files. Store runs a callback on a storing archive and returns the bytes, Load
 * runs one over given bytes, and LoadFailure turns an archive exception into its cause. Within one
 * archive, classes and objects share a single run of indices starting at 1, with 0 for null, and
 * the expected object bytes rest on that numbering. TNode tracks its live instances and counts
 * constructions, so that a test can see what a load made and the fixture can free it.
 */
#include "platform/mfc/objects/Afx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Nodes built for storing count as well, so a test that checks a load sets this back to 0 just
// before it.
int g_constructed = 0;

// A node of an object graph with two links that it does not own. Every live node is
// tracked so that a test can count what a load made and free it afterwards.
class TNode : public CObject {
    DECLARE_SERIAL(TNode)
public:
    // Loading makes objects through this constructor, so nodes made by an archive are tracked just
    // like those made with new.
    TNode() {
        ++g_constructed;
        Live().insert(this);
    }
    ~TNode() override { Live().erase(this); }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // The bytes carry no field names, so the order here and in the load branch must stay
            // the same. Writing a link may call Serialize on the node behind it before the next
            // field is written.
            ar << value << name << left << right;
        } else {
            ar >> value >> name >> left >> right;
        }
    }
    static std::set<TNode*>& Live() {
        static std::set<TNode*> live;
        return live;
    }

    LONG value = 0;
    CString name;
    TNode* left = nullptr;
    TNode* right = nullptr;
};
IMPLEMENT_SERIAL(TNode, CObject, 1)

// Reads its second field from schema 2 on.
class TVersioned : public CObject {
    DECLARE_SERIAL(TVersioned)
public:
    TVersioned() { ++g_constructed; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << a << b;
            return;
        }
        // Asking resets the archive's value, so a second call would give -1; the answer is kept in
        // a field for this reason.
        schema = ar.GetObjectSchema();
        ar >> a;
        // An object of schema 1 has no second field in its bytes. Reading one would consume what
        // follows, so `b` keeps its 0.
        if (schema >= 2) {
            ar >> b;
        }
    }
    LONG a = 0;
    LONG b = 0;
    UINT schema = 0;
};
// The flag only lets the class read other schemas; the number in the stored class record is plain
// 2.
IMPLEMENT_SERIAL(TVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class TDynamicOnly : public CObject {
    // Can be created at run time but is not declared serial, so an archive that names it has to be
    // refused.
    DECLARE_DYNCREATE(TDynamicOnly)
};
IMPLEMENT_DYNCREATE(TDynamicOnly, CObject)

class TFiller : public CObject {};

Bytes Contents(CMemFile& file) {
    Bytes bytes(file.GetLength());
    // Writing left the position at the end, and a read from there would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

Bytes Store(const std::function<void(CArchive&)>& write, int bufSize = 4096) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, bufSize);
        write(ar);
        // Close writes out what is still in the buffer, so it has to come before the file's
        // contents are taken.
        ar.Close();
    }
    return Contents(file);
}

// The bytes are taken by value because the file gets a non-const pointer into them. The copy lives
// until the archive is closed.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read, int bufSize = 4096) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, bufSize);
    read(ar);
    ar.Close();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes Text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

// The cause of the archive exception that read throws; -1 when it throws none.
int LoadFailure(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    try {
        Load(bytes, read);
    } catch (CArchiveException* e) {
        // The cause is copied before Delete frees the exception. Other exception types are not
        // caught and fail the test.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

CObject* ReadAny(CArchive& ar) {
    return ar.ReadObject(nullptr);
}

class CArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { g_constructed = 0; }
    void TearDown() override {
        // Each delete erases the node from the live set, so the loop runs over a copy; iterating
        // the set itself would lose its place.
        std::set<TNode*> nodes = TNode::Live();
        for (TNode* node : nodes) {
            delete node;
        }
    }

    // root "a" (1) links twice to child (2), which links back to root.
    static TNode* MakeGraph() {
        auto* root = new TNode;
        auto* child = new TNode;
        root->value = 1;
        root->name = "a";
        root->left = root->right = child;
        child->value = 2;
        child->left = root;
        return root;
    }

    static Bytes GraphBytes() {
        // The indices are class TNode 1, root 2 and child 3. 0xFFFF announces a new class,
        // followed by its schema and the length of its name. A tag with the high bit set, 0x8001,
        // means a new object of class 1, while 0x0002 and 0x0003 refer to objects already met. The
        // root is numbered before its fields are written, which is how the child can point back to
        // it.
        return Concat({{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00},
                       Text("TNode"),                       // new class, schema 1
                       {0x01, 0x00, 0x00, 0x00, 0x01, 'a'}, // root: value, name
                       {0x01, 0x80},                        // left: object of class 1
                       {0x02, 0x00, 0x00, 0x00, 0x00},      // child: value, name
                       {0x02, 0x00, 0x00, 0x00},            // child links: root, null
                       {0x03, 0x00}});                      // root right: child
    }
};

} // namespace

TEST_F(CArchiveTest, FixedTypesAreLittleEndian) {
    Bytes bytes = Store([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << LONG(-2) << DWORD(0x89ABCDEF) << 1.0f << -2.5 << 'A' << short(-3);
    });
    // Low byte first throughout, without padding: 26 bytes. 1.0f is 0x3F800000 and ends in 80 3F;
    // -2.5 is 0xC004000000000000, so six zeros come before 04 C0.
    Bytes expected = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0x00, 0x00,
                      0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0x04, 0xC0, 'A',  0xFD, 0xFF};
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        BYTE by;
        WORD w;
        LONG l;
        DWORD dw;
        float f;
        double d;
        char ch;
        short s;
        ar >> by >> w >> l >> dw >> f >> d >> ch >> s;
        EXPECT_EQ(by, 0x12);
        EXPECT_EQ(w, 0x3456);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(f, 1.0f);
        EXPECT_EQ(d, -2.5);
        EXPECT_EQ(ch, 'A');
        EXPECT_EQ(s, -3);
    });
}

TEST_F(CArchiveTest, StringLengthPrefixes) {
    struct Case {
        DWORD length;
        Bytes prefix;
    };
    // Up to 254 the length is one byte. From 255 on, 0xFF and a WORD follow, and from 0xFFFE on,
    // 0xFF, 0xFFFF and a DWORD. The cases sit on both sides of each change, and 0xFFFE already
    // takes the long form although it would fit a WORD.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CString text(std::string(c.length, 'x'));
        Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix)
            << c.length;
        Load(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back, text) << c.length;
        });
    }

    // A WORD length of 0xFFFE written by another writer is read as a length; UTF-8 passes as bytes.
    Bytes other = Concat({{0xFF, 0xFE, 0xFF}, Bytes(0xFFFE, 'y'), {0x03}, Text("\xC2\xB5g")});
    Load(other, [](CArchive& ar) {
        CString s1;
        CString s2;
        ar >> s1 >> s2;
        EXPECT_EQ(s1.GetLength(), 0xFFFE);
        EXPECT_EQ(s2, "\xC2\xB5g");
    });
}

TEST_F(CArchiveTest, KnownObjectGraphHasExactBytes) {
    TNode* root = MakeGraph();
    Bytes bytes = Store([&](CArchive& ar) { ar << root; });
    EXPECT_EQ(bytes, GraphBytes());
}

TEST_F(CArchiveTest, NestedObjectsWithSharedReferencesRoundTrip) {
    TNode* root = MakeGraph();
    TNode* other = new TNode;
    other->value = 3;
    other->left = root->left; // shared with the graph
    Bytes bytes = Store([&](CArchive& ar) {
        ar << root << other << static_cast<CObject*>(nullptr);
        ar << root; // once more: a reference only
    });
    TNode::Live().clear(); // the originals are freed by the fixture through this copy
    std::set<TNode*> originals = {root, root->left, other};

    Load(bytes, [&](CArchive& ar) {
        TNode* r = nullptr;
        TNode* o = nullptr;
        // Starts out non-null, so that the later check proves the load wrote a null.
        CObject* none = reinterpret_cast<CObject*>(1);
        TNode* again = nullptr;
        ar >> r >> o >> none >> again;
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->value, 1);
        EXPECT_EQ(r->name, "a");
        ASSERT_NE(r->left, nullptr);
        EXPECT_EQ(r->left, r->right);
        EXPECT_EQ(r->left->value, 2);
        EXPECT_EQ(r->left->left, r);
        EXPECT_EQ(r->left->right, nullptr);
        EXPECT_EQ(o->value, 3);
        EXPECT_EQ(o->left, r->left);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(again, r);
    });
    // The set was emptied before the load, so this counts loaded nodes only: the root, the child
    // and `o`. A shared node loaded twice would make it larger.
    EXPECT_EQ(TNode::Live().size(), 3u);
    // The originals are no longer in the live set, where the fixture looks, so they are deleted
    // here.
    for (TNode* node : originals) {
        delete node;
    }
}

TEST_F(CArchiveTest, ClassRecordsAndSchemas) {
    // The class record once in full, then as a class reference.
    Bytes bytes = Store([](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(TVersioned));
        ar.SerializeClass(RUNTIME_CLASS(TVersioned));
    });
    // The full record holds schema 2 and a name length of 10. The second time only 0x8001 is
    // written, a reference to class 1.
    EXPECT_EQ(bytes, Concat({{0xFF, 0xFF, 0x02, 0x00, 0x0A, 0x00}, Text("TVersioned"), {0x01, 0x80}}));
    Load(bytes, [](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(TVersioned));
        EXPECT_EQ(ar.GetObjectSchema(), 2u);
        EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
        // The bytes name TVersioned while the caller asks for CObject. The class reference brings
        // the schema back as well, so it can be asked for again.
        ar.SerializeClass(RUNTIME_CLASS(CObject)); // a base class is accepted
        EXPECT_EQ(ar.GetObjectSchema(), 2u);
    });

    // A versionable class reads an older schema.
    Bytes older = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("TVersioned"), {0x05, 0, 0, 0}});
    Load(older, [](CArchive& ar) {
        auto* v = static_cast<TVersioned*>(ar.ReadObject(RUNTIME_CLASS(TVersioned)));
        EXPECT_EQ(v->schema, 1u);
        EXPECT_EQ(v->a, 5);
        EXPECT_EQ(v->b, 0);
        delete v;
    });

    // A class without VERSIONABLE_SCHEMA refuses another schema, before making anything.
    Bytes newer = Concat({{0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00}, Text("TNode")});
    g_constructed = 0;
    EXPECT_EQ(LoadFailure(newer, ReadAny), CArchiveException::badSchema);
    EXPECT_EQ(g_constructed, 0);
}

TEST_F(CArchiveTest, BigIndicesUseTheEscape) {
    // These use up the indices that fit the short form. 0x7FFF does not fit: as a plain tag it is
    // the escape itself, and with the class bit added it would be 0xFFFF, the mark of a new class.
    std::vector<TFiller> fillers(0x7FFE); // indices 1 .. 0x7FFE
    // The two nodes on the stack leave the live set at the end of the body, so the fixture never
    // tries to delete them.
    TNode a;
    TNode b;
    Bytes bytes = Store([&](CArchive& ar) {
        for (const TFiller& filler : fillers) {
            // Takes up an index without writing anything, which is why the expected bytes begin
            // with the class record.
            ar.MapObject(&filler);
        }
        ar << &a; // class 0x7FFF, object 0x8000
        ar << &b; // class reference 0x7FFF, object 0x8001
        ar << &a; // object reference 0x8000
    });
    // Nine zero bytes: four for the value, one for the empty name and two for each null link.
    Bytes node = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The escape 0x7FFF is followed by a DWORD. In a class reference its top bit is set, so class
    // 0x7FFF is stored as 0x80007FFF; object 0x8000 is stored as 0x00008000.
    Bytes expected = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00},
                             Text("TNode"),
                             node,
                             {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80},
                             node,
                             {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}});
    EXPECT_EQ(bytes, expected);

    g_constructed = 0;
    Load(bytes, [&](CArchive& ar) {
        for (size_t i = 0; i < fillers.size(); ++i) {
            // The loader has to take up as many indices as the writer did, or the references would
            // name the wrong entries. Null is enough to hold a place.
            ar.MapObject(nullptr);
        }
        TNode* a2 = nullptr;
        TNode* b2 = nullptr;
        TNode* a3 = nullptr;
        ar >> a2 >> b2 >> a3;
        EXPECT_NE(a2, b2);
        EXPECT_EQ(a2, a3);
        delete a2;
        delete b2;
    });
    EXPECT_EQ(g_constructed, 2);
}

TEST_F(CArchiveTest, TruncatedArchivesAreRefused) {
    const Bytes whole = GraphBytes();
    // Tries every length short of the whole, from the empty archive on. Which cause is reported
    // may vary with the cut, so only a failure is asked for.
    for (size_t n = 0; n < whole.size(); ++n) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_NE(LoadFailure(cut, ReadAny), -1) << "length " << n;
        TearDown(); // frees what the load made before it stopped
    }
    // A string that claims more bytes than there are.
    EXPECT_EQ(LoadFailure({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
                          [](CArchive& ar) {
                              // The long prefix claims 0x7FFFFFFF bytes, and a single one follows.
                              CString s;
                              ar >> s;
                          }),
              CArchiveException::endOfFile);
}

TEST_F(CArchiveTest, MalformedArchivesAreRefused) {
    Bytes graph = GraphBytes();
    Bytes forged = graph;
    // Six bytes of tag, schema and length come first, so offset 7 is the second letter of the
    // name.
    forged[7] = 'n'; // "Tnode"
    Bytes notCreatable = Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x0C, 0x00}, Text("TDynamicOnly")});
    // 0x40 is 64 and matches the letters that follow, so the archive is refused for the length and
    // not for missing bytes.
    Bytes longName = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, Bytes(64, 'A')});
    Bytes zeroInName = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("TNode"), {0x00}});
    Bytes linkToClass = graph;
    // The left link follows 6 + 5 + 6 bytes, at offset 17. Changed from 0x8001 to 0x0001, it
    // refers to index 1, which is a class and not an object.
    linkToClass[17] = 0x01; // root's left link names the class record
    linkToClass[18] = 0x00;

    struct Case {
        const char* what;
        Bytes bytes;
        const CRuntimeClass* requested;
        int cause;
    };
    const Case cases[] = {
        {"unknown class name", forged, nullptr, CArchiveException::badClass},
        {"not the class asked for", graph, RUNTIME_CLASS(TVersioned), CArchiveException::badClass},
        {"class without archive form", notCreatable, nullptr, CArchiveException::badClass},
        {"class name too long", longName, nullptr, CArchiveException::badClass},
        {"zero byte in class name", zeroInName, nullptr, CArchiveException::badClass},
        {"object never stored", {0x05, 0x00}, nullptr, CArchiveException::badIndex},
        {"class never stored", {0x01, 0x80}, nullptr, CArchiveException::badIndex},
        {"big class index never stored",
         {0xFF, 0x7F, 0x00, 0x90, 0x00, 0x80},
         nullptr,
         CArchiveException::badIndex},
        {"object link to a class record", linkToClass, nullptr, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        g_constructed = 0;
        EXPECT_EQ(LoadFailure(c.bytes, [&](CArchive& ar) { ar.ReadObject(c.requested); }), c.cause) << c.what;
        // In this one case the root has already been made when its bad link is read. The others
        // must fail before any object is constructed.
        if (c.bytes != linkToClass) {
            EXPECT_EQ(g_constructed, 0) << c.what;
        }
        TearDown();
    }

    // An object reference where a class record belongs.
    EXPECT_EQ(LoadFailure({0x00, 0x00}, [](CArchive& ar) { ar.SerializeClass(RUNTIME_CLASS(TNode)); }),
              CArchiveException::badIndex);
}

TEST_F(CArchiveTest, DamagedBytesGiveArchiveErrorsOnly) {
    const Bytes whole = GraphBytes();
    for (size_t i = 0; i < whole.size(); ++i) {
        // Values at the edges of the tags and lengths, put in place of each byte in turn.
        for (BYTE value : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFE, 0xFF}) {
            Bytes damaged = whole;
            damaged[i] = value;
            // Some changes, such as another node value, still give a valid archive, so a load
            // without an exception is accepted too.
            try {
                Load(damaged, ReadAny);
            } catch (CArchiveException* e) {
                e->Delete();
            }
            TearDown();
        }
    }
}

TEST_F(CArchiveTest, WrongDirectionIsRefused) {
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    try {
        LONG l;
        storing >> l;
        ADD_FAILURE() << "read from a storing archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    // Ends the storing archive's use of the file before a loading one is opened on it.
    storing.Abort();
    CArchive loading(&file, CArchive::load);
    try {
        loading << LONG(1);
        ADD_FAILURE() << "wrote to a loading archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
        e->Delete();
    }
}

TEST_F(CArchiveTest, DataLargerThanTheBufferAndTheFilePositionAfterClose) {
    std::vector<double> values(5000);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<double>(i) * 0.5;
    }
    Bytes blob(10000, 0xAB);
    // Stored through a buffer of 128 bytes but loaded below with the default of 4096, so the
    // buffer size must not show in the bytes. The blob alone is far larger than either.
    Bytes bytes = Store(
        [&](CArchive& ar) {
            for (double v : values) {
                ar << v;
            }
            ar.Write(blob.data(), static_cast<UINT>(blob.size()));
            ar << LONG(7);
        },
        128);
    ASSERT_EQ(bytes.size(), values.size() * 8 + blob.size() + 4);
    Load(bytes, [&](CArchive& ar) {
        for (double v : values) {
            double back;
            ar >> back;
            ASSERT_EQ(back, v);
        }
        Bytes blobBack(blob.size());
        EXPECT_EQ(ar.Read(blobBack.data(), static_cast<UINT>(blobBack.size())), blob.size());
        EXPECT_EQ(blobBack, blob);
        LONG last;
        ar >> last;
        EXPECT_EQ(last, 7);
        BYTE extra[4];
        // A plain Read at the end returns a count of 0, whereas the >> operators throw when bytes
        // are missing.
        EXPECT_EQ(ar.Read(extra, 4), 0u);
    });

    // Closing a loading archive leaves the file just after what was read.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        double first;
        ar >> first;
        ar.Close();
    }
    // The archive reads ahead into its buffer, so Close has to move the file back to the end of
    // the one double taken, at 8.
    EXPECT_EQ(file.GetPosition(), 8u);
}
