# Desktop integration: the desktop entry and the AppStream metadata validate, the launcher
# prepares the user's data folder, and the Debian package made from this build holds, unpacks and
# starts the program.
include(GNUInstallDirs)
set(quorvel_packaging_dir "${PROJECT_SOURCE_DIR}/packaging")
set(quorvel_metainfo "${quorvel_packaging_dir}/org.quorvel.Quorvel.metainfo.xml")

add_test(NAME packaging.desktop_entry_valid
         COMMAND desktop-file-validate "${quorvel_packaging_dir}/quorvel.desktop")
# desktop-file-validate exits with 0 after warnings; they fail the test too.
set_tests_properties(packaging.desktop_entry_valid PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning")

add_test(NAME packaging.metainfo_valid COMMAND appstreamcli validate --no-net "${quorvel_metainfo}")

add_test(NAME packaging.metainfo_matches_project
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/package_metainfo.sh" "${quorvel_metainfo}"
                 "${PROJECT_VERSION}" "${PROJECT_SOURCE_DIR}/docs/screenshots")

add_test(NAME packaging.launcher
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/launcher_check.sh"
                 "${quorvel_packaging_dir}/quorvel-launcher" "${PROJECT_SOURCE_DIR}/data/Change.txt")

# The package is made from whatever build runs the suite (Release in CI), in a scratch folder.
add_test(NAME packaging.package
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/package_check.sh" "${CMAKE_BINARY_DIR}"
                 "${PROJECT_SOURCE_DIR}/data/Change.txt" "${CMAKE_INSTALL_BINDIR}"
                 "${CMAKE_INSTALL_LIBEXECDIR}" "${CMAKE_INSTALL_DATADIR}")
set_tests_properties(packaging.package PROPERTIES TIMEOUT 300)

set_tests_properties(packaging.desktop_entry_valid packaging.metainfo_valid
                     packaging.metainfo_matches_project packaging.launcher packaging.package
                     PROPERTIES LABELS "system;package")
