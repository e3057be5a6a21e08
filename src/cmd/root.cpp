// placeholder, replaced by the command set
