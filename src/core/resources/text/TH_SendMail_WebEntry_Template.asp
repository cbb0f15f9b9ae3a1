<%@ Language=VBScript %>
<%
' Mails a bracket posted by a Tallyhouse 2014 web entry form to the pool
' manager, and a copy to the entrant's own address when it is a valid one.
' The manager's address is fixed here: a posted field never chooses where
' mail goes. Needs JMail 4.4 on the web server.
Option Explicit
Const ManagerEmail = "#ManagerEmail#"
Const MailServer = "#MailServer#"

Function FieldText(name, maxLength)
    FieldText = Left(CStr(Request.Form(name)), maxLength)
End Function

' One line of plain text: control characters (CR and LF among them) become spaces.
Function OneLine(value)
    Dim re
    Set re = New RegExp
    re.Global = True
    re.Pattern = "[\x00-\x1F\x7F]+"
    OneLine = Trim(re.Replace(value, " "))
End Function

Function FieldValue(value)
    FieldValue = Replace(OneLine(value), ":END", ": END", 1, -1, vbTextCompare)
End Function

Function Matches(value, pattern)
    Dim re
    Set re = New RegExp
    re.IgnoreCase = True
    re.Pattern = pattern
    Matches = re.Test(value)
End Function

Sub Page(title, message)
    Response.ContentType = "text/html"
    Response.Write "<!DOCTYPE html><html><head><meta charset=""utf-8""><title>" & Server.HTMLEncode(title) & _
        "</title></head><body><h1>" & Server.HTMLEncode(title) & "</h1><p>" & Server.HTMLEncode(message) & _
        "</p></body></html>"
    Response.End
End Sub

If Request.ServerVariables("REQUEST_METHOD") <> "POST" Then Page "Bracket not sent", "Please send your bracket from the entry form."
If ManagerEmail = "" Then Page "Bracket not sent", "This entry form has no pool manager address. Please tell your pool manager."

Dim name, email, emailValid, picks, record, i, info, tie, title, redirect, message
name = FieldValue(FieldText("field0", 200))
If name = "" Then Page "Bracket not sent", "Please enter your name."
email = Replace(OneLine(FieldText("field1", 254)), " ", "")
emailValid = Matches(email, "^[^@\s,;:<>()""]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$")
If email <> "" And Not emailValid Then Page "Bracket not sent", "Please enter a valid e-mail address."
picks = FieldText("picks", 1024)
If Not Matches(picks, "^[0-9]{1,2}(,[0-9]{1,2}){0,66}$") Then Page "Bracket not sent", "The bracket is not complete or not valid."

record = "JavaName:" & name & ":END" & vbLf
If emailValid Then record = record & "JavaEmail:" & email & ":END" & vbLf Else record = record & "JavaEmail::END" & vbLf
For i = 2 To 6
    info = FieldValue(FieldText("field" & i, 500))
    If info <> "" Then record = record & "JavaInfo" & (i - 1) & ":" & info & ":END" & vbLf
Next
tie = Replace(FieldValue(FieldText("tiebreaker", 20)), " ", "")
If tie <> "" Then record = record & "JavaTiebreaker:" & tie & ":END" & vbLf
record = record & "JavaData:" & picks & ":END" & vbLf

title = OneLine(FieldText("pool_title", 200))
If title = "" Then title = "Tallyhouse"

Set message = Server.CreateObject("JMail.Message")
message.Silent = True
message.From = Split(ManagerEmail, ",")(0)
If emailValid Then message.ReplyTo = email
message.AddRecipient ManagerEmail
message.Subject = "Web Entry: " & title & " - " & name
message.Body = record
If Not message.Send(MailServer) Then Page "Bracket not sent", "The e-mail could not be sent. Please try again later."
If emailValid Then
    message.ClearRecipients
    message.AddRecipient email
    message.Subject = "Your bracket for " & title
    message.Body = "This is a copy of the bracket you sent to the pool manager." & vbLf & vbLf & record
    message.Send MailServer
End If

redirect = Trim(FieldText("redirect", 500))
If Matches(redirect, "^https?://[^\s""<>]+$") Then
    Response.Redirect redirect
Else
    Page "Bracket received", "Your bracket was sent to the pool manager. Thank you!"
End If
%>
