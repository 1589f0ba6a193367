// Parameter descriptions: constructed empty, copied and destroyed member by member.
#include "ParamTypes.h"

namespace Pelmar {

PARAM_DESCRIPTION::PARAM_DESCRIPTION() = default;

PARAM_DESCRIPTION::PARAM_DESCRIPTION(const PARAM_DESCRIPTION& other) = default;

PARAM_DESCRIPTION::~PARAM_DESCRIPTION() = default;

}  // namespace Pelmar
