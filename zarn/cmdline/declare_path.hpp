// `std::filesystem::path` as a record's member type: one value, read as any bytes and kept as
// given. Apart from cmdline/declare.hpp so that only the records that hold a path pay for
// <filesystem>.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <filesystem>

#include "zarn/cmdline/declare.hpp"

namespace zarn::cmdline {

template <>
struct FieldType<std::filesystem::path> : SupportedFieldType<FieldKind::Value, ValueType::Path> {};

}  // namespace zarn::cmdline
