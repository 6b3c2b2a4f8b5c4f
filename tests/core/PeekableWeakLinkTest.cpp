#include <gtest/gtest.h>

#include <memory>

#include "core/PeekableWeakLink.h"

namespace {

struct LinkTarget {
    int value = 0;
};

// The peek must never give the address of a target that is gone, however the
// link was set or copied.
TEST(PeekableWeakLink, PeeksOnlyAtALiveTarget)
{
    PeekableWeakLink<LinkTarget> link;
    EXPECT_EQ(link.m_Peek(), nullptr);

    auto first = std::make_shared<LinkTarget>();
    link = first;
    EXPECT_EQ(link.m_Peek(), first.get());
    EXPECT_EQ(first.use_count(), 1) << "a peek takes no share";

    const PeekableWeakLink<LinkTarget> copy = link;
    first.reset();
    EXPECT_EQ(link.m_Peek(), nullptr);
    EXPECT_EQ(copy.m_Peek(), nullptr);
    EXPECT_TRUE(link.expired());

    auto second = std::make_shared<LinkTarget>();
    const std::weak_ptr<LinkTarget> weak = second;
    link = weak;
    EXPECT_EQ(link.m_Peek(), second.get());
    EXPECT_EQ(static_cast<const std::weak_ptr<LinkTarget>&>(link).lock(), second);
    link.reset();
    EXPECT_EQ(link.m_Peek(), nullptr);

    // Set from a weak pointer whose target is already gone.
    auto third = std::make_shared<LinkTarget>();
    const std::weak_ptr<LinkTarget> stale = third;
    third.reset();
    link = stale;
    EXPECT_EQ(link.m_Peek(), nullptr);
    EXPECT_EQ(link.lock(), nullptr);
}

} // namespace
