#pragma once

// A test of a mesh edge handed to a search by reference: the search calls it
// for each candidate without copying the callable or allocating, and the
// callable must outlive the call of the search it is handed to.

#include <type_traits>

namespace Tarvex::mesh {

class MeshEdge;

class EdgeTest {
public:
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, EdgeTest>)
    EdgeTest(const F& test) // implicit: a lambda is handed as it is
        : m_test(&test), m_call([](const void* stored, const MeshEdge& edge) -> bool {
              return (*static_cast<const F*>(stored))(edge);
          })
    {
    }

    bool operator()(const MeshEdge& edge) const { return m_call(m_test, edge); }

private:
    const void* m_test;
    bool (*m_call)(const void*, const MeshEdge&);
};

} // namespace Tarvex::mesh
