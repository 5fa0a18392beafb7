# Writes a C++ file holding every stored picture (the icon files and the prepared 2x and 3x
# pictures) as a byte array, looked up by its name without the extension (ImgFish1, ImgFish1@2x).
# Usage: cmake -DOUTPUT=file.cpp -DASSET_DIR=dir -DPREPARED_DIR=dir -P EmbedAssets.cmake
file(GLOB INPUTS ${ASSET_DIR}/*.ico ${PREPARED_DIR}/*.prepared)
list(SORT INPUTS)
set(body "")
set(table "")
set(index 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(name ${input} NAME_WE)
  file(READ ${input} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  string(APPEND body "const std::uint8_t kAsset${index}[] = {\n${bytes}\n};\n")
  string(APPEND table "    {\"${name}\", kAsset${index}, sizeof(kAsset${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from assets/*.ico and the pictures prepared from assets/*.png by cmake/EmbedAssets.cmake; do not edit.
#include <cstddef>
#include <cstdint>
#include <string>
#include \"forms/Assets.h\"
#include \"forms/Exceptions.h\"

namespace zerpo {
namespace {
${body}
struct Entry { const char* name; const std::uint8_t* data; std::size_t size; };
const Entry kAssets[] = {
${table}    {nullptr, nullptr, 0},
};
}  // namespace

std::span<const std::uint8_t> AssetBytes(std::string_view name) {
    for (const Entry* e = kAssets; e->name; ++e)
        if (name == e->name) return {e->data, e->size};
    throw EInvalidIcon(\"no built-in picture named \" + std::string(name));
}

}  // namespace zerpo
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
