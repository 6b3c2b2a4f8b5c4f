#pragma once

// Whether two shared or weak pointers share one owner (control block), told
// without locking either: a live object keeps its owner from being reused,
// so a link sharing the owner of a live object leads to that object, and an
// expired link never shares a live object's owner. Walks over a whole floor
// use it to ask "is this link to that object" without touching the object's
// control block.
template <typename A, typename B> bool SameOwner(const A& a, const B& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}
