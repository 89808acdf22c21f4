#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterised test after the `label` of its row.
struct CaseLabel {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return row.param.label;
  }
};
