#pragma once

#include <memory>
#include <vector>

// A weak link from an owner to a target that knows of it: the target keeps
// the list of the owners whose link names it (reached through the function
// the link is given), so that a target taken out finds the links to it
// without a look at every object that might hold one. The list holds live
// owners only: a link leaves it when it is set again, reset or destroyed; a
// target that is gone took its list with it.
template <typename Owner, typename Target> class ListedWeakLink {
public:
    using ListOf = std::vector<Owner*>& (*)(Target&);

    ListedWeakLink(Owner* owner, ListOf listOf) : m_owner(owner), m_listOf(listOf) { }
    ListedWeakLink(const ListedWeakLink&) = delete;
    ListedWeakLink& operator=(const ListedWeakLink&) = delete;
    ~ListedWeakLink() { reset(); }

    ListedWeakLink& operator=(const std::shared_ptr<Target>& target)
    {
        reset();
        m_link = target;
        if (target)
            m_listOf(*target).push_back(m_owner);
        return *this;
    }

    void reset()
    {
        if (auto named = m_link.lock())
            std::erase(m_listOf(*named), m_owner);
        m_link.reset();
    }

    std::shared_ptr<Target> lock() const { return m_link.lock(); }
    bool expired() const { return m_link.expired(); }
    const std::weak_ptr<Target>& m_GetLink() const { return m_link; }

private:
    Owner* m_owner;
    ListOf m_listOf;
    std::weak_ptr<Target> m_link;
};
