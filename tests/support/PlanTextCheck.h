#pragma once

// The plan's text writer against the tree writer: the same bytes, the same
// load issues, and the same failure when the tree's dump fails.

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "model/CQVRData.h"

namespace tarvex_test {

inline void ExpectTextAsTree(CQVRData& plan)
{
    const std::string issuesBefore = plan.m_loadIssue;
    const auto countBefore = plan.m_loadIssueCount;
    std::string tree;
    std::string treeFailure;
    plan.m_AddLoadIssue("", 0);
    try {
        tree = plan.m_SaveDataToJson().dump();
    } catch (const std::exception& error) {
        treeFailure = error.what();
    }
    const std::string treeIssues = plan.m_loadIssue;

    std::string text;
    std::string textFailure;
    plan.m_AddLoadIssue("", 0);
    try {
        text = plan.m_SaveDataToText();
    } catch (const std::exception& error) {
        textFailure = error.what();
    }
    EXPECT_EQ(text, tree);
    EXPECT_EQ(plan.m_loadIssue, treeIssues);
    EXPECT_EQ(textFailure, treeFailure);
    // The plan's issues are left as they were.
    plan.m_loadIssue = issuesBefore;
    plan.m_loadIssueCount = countBefore;
}

} // namespace tarvex_test
