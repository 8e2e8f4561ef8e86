# Core sources of persist/: the INI file, the configuration model and its loading.
target_sources(kaleidra_core PRIVATE
  persist/config_model.cpp
  persist/configuration_apply.cpp
  persist/configuration_file.cpp
  persist/headless_load.cpp
  persist/ini_file.cpp
  persist/safe_file.cpp
  persist/window_names.cpp
)
