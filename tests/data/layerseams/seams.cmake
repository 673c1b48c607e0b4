# The seams of the small tree beside this file: ui links config and cli, config links base,
# the command line keeps its headers to itself, and the config tests name config.
set(seam_folders "base;config;ui;cli;tests/config")
set(seam_reach_base "")
set(seam_reach_config "base")
set(seam_reach_ui "config;base;cli")
set(seam_reach_cli "base")
set(seam_hidden_cli "TRUE")
set(seam_reach_tests_config "config;base")
set(seam_internal_tests_config "config")
# Inside ui, the theme builds on nothing and the common room on the theme.
set(seam_rooms_ui "theme;common")
set(seam_room_ui_theme "")
set(seam_room_ui_common "theme")
