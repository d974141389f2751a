/*
 * Checks the runtime class records that the declaration macros attach to classes derived from
 * CObject. A small chain, shape to circle to disc, uses a stronger macro at each level, and a ring
 * class adds no macro at all. The tests read the records directly, walk them through IsKindOf, and
 * look them up by name to create objects. The last test applies the same type check to thrown
 * exceptions before casting them.
 */
#include "platform/mfc/objects/Afx.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Has a record for type checks but cannot be created by name, so CreateObject("TestShape") gives
// null although FromName finds the class.
class TestShape : public CObject {
    DECLARE_DYNAMIC(TestShape)
};
IMPLEMENT_DYNAMIC(TestShape, CObject)

class TestCircle : public TestShape {
    DECLARE_DYNCREATE(TestCircle)
};
// Adds creation by name to the record, but not serialization.
IMPLEMENT_DYNCREATE(TestCircle, TestShape)

class TestDisc : public TestCircle {
    DECLARE_SERIAL(TestDisc)
};
IMPLEMENT_SERIAL(TestDisc, TestCircle, VERSIONABLE_SCHEMA | 3)

// No record of its own: it reports its parent's.
class TestRing : public TestCircle {};

} // namespace

TEST(CObjectTest, ClassRecordsHoldNameSchemaAndBase) {
    const CRuntimeClass* disc = RUNTIME_CLASS(TestDisc);
    EXPECT_STREQ(disc->m_lpszClassName, "TestDisc");
    // The schema word keeps the versionable flag together with the number 3, so code that wants
    // the bare version must mask the flag out.
    EXPECT_EQ(disc->m_wSchema, VERSIONABLE_SCHEMA | 3);
    EXPECT_EQ(disc->m_pBaseClass, RUNTIME_CLASS(TestCircle));
    // 0xFFFF is the schema of a class that was not declared serial.
    EXPECT_EQ(RUNTIME_CLASS(TestShape)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(TestShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObArray)->m_pBaseClass, RUNTIME_CLASS(CObject));
}

TEST(CObjectTest, KindOfFollowsTheBaseChainAndExactClassIsIdentity) {
    TestDisc disc;
    TestRing ring;
    EXPECT_TRUE(disc.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(disc.IsKindOf(RUNTIME_CLASS(TestShape)));
    EXPECT_TRUE(disc.IsKindOf(RUNTIME_CLASS(TestDisc)));
    // The walk goes from an object's own class towards CObject, so a base object is not a kind of
    // its derived class.
    EXPECT_FALSE(TestCircle().IsKindOf(RUNTIME_CLASS(TestDisc)));
    EXPECT_FALSE(disc.IsKindOf(RUNTIME_CLASS(CObArray)));

    EXPECT_EQ(disc.GetRuntimeClass(), RUNTIME_CLASS(TestDisc));
    EXPECT_NE(disc.GetRuntimeClass(), RUNTIME_CLASS(TestCircle));
    // The ring inherits GetRuntimeClass from TestCircle. An exact class comparison therefore
    // cannot tell the two apart, and the ring is not serializable because the circle is not.
    EXPECT_EQ(ring.GetRuntimeClass(), RUNTIME_CLASS(TestCircle));
    EXPECT_TRUE(disc.IsSerializable());
    EXPECT_FALSE(ring.IsSerializable());
}

TEST(CObjectTest, ClassesAreFoundAndCreatedByName) {
    EXPECT_EQ(CRuntimeClass::FromName("TestDisc"), RUNTIME_CLASS(TestDisc));
    EXPECT_EQ(CRuntimeClass::FromName("TestShape"), RUNTIME_CLASS(TestShape));
    EXPECT_EQ(CRuntimeClass::FromName("CObArray"), RUNTIME_CLASS(CObArray));
    EXPECT_EQ(CRuntimeClass::FromName("CArchiveException"), RUNTIME_CLASS(CArchiveException));
    // Names are matched with regard to case, and a null name finds nothing instead of failing.
    EXPECT_EQ(CRuntimeClass::FromName("testdisc"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

    // CreateObject returns a new object that the caller must delete, hence the unique_ptr. The
    // created object reports the class that was named, not just CObject.
    std::unique_ptr<CObject> circle(CRuntimeClass::CreateObject("TestCircle"));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetRuntimeClass(), RUNTIME_CLASS(TestCircle));
    std::unique_ptr<CObject> disc(RUNTIME_CLASS(TestDisc)->CreateObject());
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->GetRuntimeClass(), RUNTIME_CLASS(TestDisc));

    // Known but not creatable, and unknown.
    EXPECT_EQ(CRuntimeClass::CreateObject("TestShape"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
}

TEST(CObjectTest, ExceptionsAreObjectsWithCauses) {
    try {
        AfxThrowArchiveException(CArchiveException::badSchema, "Table Row Contents");
    } catch (CException* e) {
        // The handler catches the base type, so the kind is confirmed first. ASSERT_TRUE leaves
        // the test on a mismatch, before the static_cast could be applied to a wrong type.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
        auto* ae = static_cast<CArchiveException*>(e);
        // Pins badSchema to the number 7, so reordering the enumeration would show up here.
        EXPECT_EQ(ae->m_cause, 7);
        EXPECT_EQ(ae->m_strFileName, "Table Row Contents");
        e->Delete();
    }
    try {
        // The directory is missing as well as the file, and the expected cause is still
        // fileNotFound. The constructor throws where Open would return FALSE.
        CFile file("/nonexistent-dir/zvr/none.bin", CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_strFileName, "/nonexistent-dir/zvr/none.bin");
        e->Delete();
    }
}
