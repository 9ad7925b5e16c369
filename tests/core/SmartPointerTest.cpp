// Counting rules of the intrusive smart pointer on the toolkit's element base.
#include <gtest/gtest.h>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAElement.h"
#include "host/HXException.h"

namespace {
// Checks how holders of one object share the count kept inside it, using a probe whose destructor
// adds one to an int owned by the test. That int outlives the probe, so it can still be read after
// the deletion, while the probe's own count can be read only before it.
struct Probe : OVRAElement {
    explicit Probe(int* deleted) : m_deleted(deleted) {}
    ~Probe() override { ++*m_deleted; }
    ElementType GetType() override { return MEMBER_ELEMENT; }
    char* Dump(char* b) override { b[0] = 0; return b; }
    int* m_deleted;
};
}  // namespace

TEST(SmartPointer, CountStartsAtZeroAndLastReleaseDeletes) {
    int deleted = 0;
    auto* p = new Probe(&deleted);
    EXPECT_EQ(p->getReferenceCount(), 0u);
    {
        BRNSmartPointer<OVRAElement> a(p);
        EXPECT_EQ(p->getReferenceCount(), 1u);
        BRNSmartPointer<OVRAElement> b = a;
        EXPECT_EQ(p->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(SmartPointer, SelfAssignmentKeepsTheOnlyHolderAlive) {
    int deleted = 0;
    BRNSmartPointer<Probe> a(new Probe(&deleted));
    // Hands the holder its own raw pointer. An assignment that released the old object before
    // taking the new one would drop the count from 1 to 0 and delete the probe about to be stored.
    a = a.get();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    auto& alias = a;
    a = alias;
    EXPECT_EQ(deleted, 0);
    a = nullptr;
    EXPECT_EQ(deleted, 1);
}

TEST(SmartPointer, WrongTypedViewIsTheInternalError) {
    int deleted = 0;
    BRNSmartPointer<Probe> a(new Probe(&deleted));
    try {
        a->SetPtr();
        FAIL() << "no exception";
    } catch (const HXException& e) {
        EXPECT_EQ(e.getErrorCode(), -5050002);
        ASSERT_FALSE(e.getBackTrace().empty());
        EXPECT_EQ(e.getBackTrace().back().operation, "OVRAElement::SetPtr");
        EXPECT_EQ(e.getBackTrace().back().tag, "BRN_THROW");
        EXPECT_EQ(e.GetMessages().getMessages().at(0).getParms().at(0).getText(), "kelvo/foundation/OVRAElement");
    }
}
