/*
 * Lists the cloud record's fields by name; a new field stays undescribed until added here.
 */
#include "persistence/cloud_variables.hpp"

#include "platform/data/struct_fields.hpp"

namespace game {

void CloudVariables::Describe(platform::StructFields<CloudVariables>& s) {
    s.Name("CloudVariables").Field("Highscore", &CloudVariables::Highscore).Field("extraLife", &CloudVariables::extraLife);
}

}  // namespace game
