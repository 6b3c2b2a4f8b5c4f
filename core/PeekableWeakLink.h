#pragma once

#include <memory>

// A weak link that can also be looked through without taking a share of its
// target: `m_Peek` gives the target's address while the target lives and null
// once it is gone, with no change to the target's counts. Links followed many
// times a pass (an edge's next edge, read for every end point) use it; the
// address is good only until the target may be destroyed, so a caller that
// keeps it across changes takes a share with `lock` instead.
template <typename Target> class PeekableWeakLink {
public:
    PeekableWeakLink() = default;
    PeekableWeakLink(const PeekableWeakLink&) = default;
    PeekableWeakLink& operator=(const PeekableWeakLink&) = default;

    PeekableWeakLink& operator=(const std::shared_ptr<Target>& target)
    {
        m_link = target;
        m_target = target.get();
        return *this;
    }
    PeekableWeakLink& operator=(const std::weak_ptr<Target>& target)
    {
        m_link = target;
        m_target = target.lock().get();
        return *this;
    }

    void reset()
    {
        m_link.reset();
        m_target = nullptr;
    }
    std::shared_ptr<Target> lock() const { return m_link.lock(); }
    bool expired() const { return m_link.expired(); }
    Target* m_Peek() const { return m_link.expired() ? nullptr : m_target; }
    operator const std::weak_ptr<Target>&() const { return m_link; }

private:
    std::weak_ptr<Target> m_link;
    Target* m_target = nullptr;
};
