#pragma once

// The members an item's type adds to its plan JSON object (a door's
// "roomItemDoor", a line's "line"), collected in the order they are set:
// the item's object is made from its common members and these, once as a
// tree and once straight into the plan's text, so both give the same bytes.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class ItemJsonMembers {
public:
    // The member's value: a new member is null; a key set again keeps its
    // place and takes the later value, as in a JSON object.
    nlohmann::json& operator[](const std::string& key)
    {
        for (auto& member : m_members)
            if (member.first == key)
                return member.second;
        m_members.emplace_back(key, nlohmann::json());
        return m_members.back().second;
    }

    std::vector<std::pair<std::string, nlohmann::json>> m_members;
};

// An item's object made ready to be written as text: the object the item
// keeps of its own, or the members its type adds.
struct ItemJsonText {
    bool m_own = false;
    nlohmann::json m_ownObject;
    ItemJsonMembers m_members;
};
