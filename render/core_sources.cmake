# Core sources of render/.
