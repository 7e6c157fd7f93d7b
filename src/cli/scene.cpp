#include "cli/scene.h"

namespace solimbra::cli {

const char* operationName(Operation operation) {
    switch (operation) {
        case Operation::Difference:
            return "difference";
        case Operation::Union:
            return "union";
        case Operation::Intersection:
            return "intersection";
        case Operation::Discontinuity:
            return "discontinuity";
        case Operation::Merging:
            return "merge";
    }
    return "unknown";
}

bool isCleanUpMode(Operation operation) {
    return operation == Operation::Discontinuity || operation == Operation::Merging;
}

}  // namespace solimbra::cli
