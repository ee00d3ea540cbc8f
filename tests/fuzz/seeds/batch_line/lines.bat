@echo off
if exist %1 goto found
set PATH=%PATH%;C:\ORB
for %%f in (*.bat) do type %%f
vi "my notes.txt" -c q
