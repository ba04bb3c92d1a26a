# The C++ files kept in .clang-format style, one per line, relative to the
# working directory (the repository's top folder): the layers' sources, the
# tests and the tools' own programs. Build folders are left out. Sourced by
# check_format.sh and format.sh.
format_files() {
    find position search records commands frontend platform tests tools \
        -type f \( -name '*.cpp' -o -name '*.h' \) -not -path '*/build*' | LC_ALL=C sort
}
