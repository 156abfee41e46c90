; oswin: commands
