; kaito: commands
