// `std::filesystem::path` as a record's member type: one value, read as any bytes and kept as
// given. Apart from cmdline/declare.hpp so that only the records that hold a path pay for
// <filesystem>.
#pragma once

#include <filesystem>

#include "zarn/cmdline/declare.hpp"

namespace zarn::cmdline {

template <>
struct FieldType<std::filesystem::path> : SupportedFieldType<FieldKind::Value, ValueType::Path> {};

}  // namespace zarn::cmdline
