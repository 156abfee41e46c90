; brenna: commands
