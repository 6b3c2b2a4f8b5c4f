/*
 * Checks the base object's default answers, virtual override through a base pointer, and shared
 * ownership.
 */
#include "core/CQVRObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Clickable : public CQVRObject {
public:
    bool IsClickable() override { return true; }
};

TEST(CQVRObjectTest, DefaultsAndSharedOwnership)
{
    auto object = std::make_shared<CQVRObject>();
    EXPECT_EQ(object->AsUIElement(), nullptr);
    EXPECT_FALSE(object->IsClickable());
    EXPECT_EQ(object->GetHintText(-1), "");
    // shared_from_this works only on an object already owned by a shared_ptr, hence make_shared
    // above.
    EXPECT_EQ(object->shared_from_this(), object);

    std::shared_ptr<CQVRObject> derived = std::make_shared<Clickable>();
    EXPECT_TRUE(derived->IsClickable());
    std::weak_ptr<CQVRObject> weak = derived;
    // This drops the only owner; the weak pointer does not keep the object alive.
    derived.reset();
    EXPECT_TRUE(weak.expired());
}

} // namespace
