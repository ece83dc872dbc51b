# Turns the word lists into one C++ source, so that the program carries them
# inside and reads no file at run time. Each list becomes a byte array holding
# the file exactly (one entry a line, each ending with a line feed).
#
#   cmake -DOUTPUT=<file.cpp> -DWORD_LISTS=<a.txt|b.txt|...> -P embed_word_lists.cmake
#
# For a list named functions.txt the source defines
#   scrivelle::vocabulary::data::kFunctions      (the bytes)
#   scrivelle::vocabulary::data::kFunctionsSize  (their number)

string(REPLACE "|" ";" WORD_LISTS "${WORD_LISTS}")
set(source "// Generated from the word lists in editor/vocabulary; do not edit.\n")
string(APPEND source "#include <cstddef>\n\nnamespace scrivelle::vocabulary::data {\n")
foreach(list IN LISTS WORD_LISTS)
    get_filename_component(name "${list}" NAME_WE)
    string(SUBSTRING "${name}" 0 1 first)
    string(SUBSTRING "${name}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(symbol "k${first}${rest}")
    file(READ "${list}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    # 24 bytes a line keeps the generated file readable in an editor.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
    string(APPEND source "\nextern const unsigned char ${symbol}[] = {\n    ${bytes}0x00};\n")
    string(APPEND source "extern const std::size_t ${symbol}Size = ${size};\n")
endforeach()
string(APPEND source "\n} // namespace scrivelle::vocabulary::data\n")

# Rewrite only when the content changes, so that an unchanged list does not
# rebuild the core.
file(WRITE "${OUTPUT}.new" "${source}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
