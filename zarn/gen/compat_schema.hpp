// Checks a JSON value against a JSON Schema, so that the gate reads a description by the one
// schema that describes it (docs/commands.schema.json, built into the gate) rather than by a
// second account of its shape. It reads the keywords that schema uses (type, properties,
// required, additionalProperties, items, $ref into $defs, enum, const, pattern, minLength,
// minimum, maximum, minItems, uniqueItems); a schema with any other keyword is refused, so
// that no rule of it is skipped unnoticed.
#pragma once

#include <string>
#include <string_view>

#include "zarn/gen/json.hpp"

namespace zarn::gen::compat {

// The first place where `value` departs from `schema`, as "PLACE: why" with PLACE a JSON pointer
// ("/commands/3/type") or "the top"; "" when it does not. An object that gives one member twice
// departs from every schema.
std::string schema_error(const json::Value& schema, const json::Value& value);

// The schema of a description, docs/commands.schema.json, as built into the gate.
const json::Value& description_schema();

}  // namespace zarn::gen::compat
