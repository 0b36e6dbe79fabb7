/*
 * Finds the product id by substring search in the interface path; the synthesizer's is tried first
 * and wins if both occur.
 */
#include "hidi/ProductId.h"

#include <cstring>

namespace hidi
{
std::int32_t productIdFromInterfacePath (const char* interfacePath)
{
    if (interfacePath == nullptr)
        return productId::other;
    if (std::strstr (interfacePath, "pid_001e") != nullptr)
        return productId::synthesizer;
    if (std::strstr (interfacePath, "pid_0079") != nullptr)
        return productId::sibling;
    return productId::other;
}
} // namespace hidi
