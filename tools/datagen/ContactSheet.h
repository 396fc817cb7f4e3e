#pragma once
// One PNG showing every picture with its name and frame grid, for review.
#include <string>
#include <vector>

#include "GeneratedData.h"

namespace datagen {

class ContactSheet {
public:
    // False with a reason when the PNG cannot be written.
    static bool write(const std::vector<GeneratedPicture>& pictures, const std::string& path, std::string* reason);
};

}  // namespace datagen
