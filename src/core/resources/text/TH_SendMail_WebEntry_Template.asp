<%@ Language=VBScript %>
<%
' Mails a bracket posted by a Tallyhouse 2014 web entry form to the pool
' manager, and a short copy to the entrant's own address when it is a valid
' one. The manager's address and the page shown after a bracket was sent are
' fixed here: a posted field never chooses where mail goes or where the
' browser is sent. Needs JMail 4.4 on the web server.
'
' Posts are counted in the web application's state: at most PostsPerClient
' brackets from one client address in PostWindow seconds, and at most
' CopiesPerAddress copies to one entrant's address a day.
Option Explicit
Const ManagerEmail = "#ManagerEmail#"
Const MailServer = "#MailServer#"
Const RedirectPage = "#RedirectURL#"
Const PostWindow = 600
Const PostsPerClient = 30
Const CopiesPerAddress = 5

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

' The address rule of the program and its web server: a local part of dot-atom
' text (letters, digits and !#$%&'*+/=?^_`{|}~- in dot-separated atoms, at most 64
' characters), "@", and a domain of at least two dot-separated labels of letters,
' digits and inner hyphens; at most 254 characters. No quoted local parts, no IP
' literals, no comments.
Const EmailPattern = "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"
Function ValidEmail(value)
    Dim re
    Set re = New RegExp
    re.IgnoreCase = False
    re.Pattern = EmailPattern
    ValidEmail = Len(value) <= 254 And InStr(value, "@") <= 65 And re.Test(value)
End Function

' Counts one use of the key when it has not reached its limit in the window
' (seconds); True when it was counted.
Function Take(key, limit, window)
    Dim stored, parts, started, count, secs
    secs = DateDiff("s", #1/1/2000#, Now())
    Application.Lock
    stored = CStr(Application("TH_" & key))
    started = 0
    count = 0
    If stored <> "" Then
        parts = Split(stored, "|")
        started = CLng(parts(0))
        count = CLng(parts(1))
    End If
    If secs - started >= window Then
        started = secs
        count = 0
    End If
    If count < limit Then
        Application("TH_" & key) = started & "|" & (count + 1)
        Take = True
    Else
        Take = False
    End If
    Application.UnLock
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

Dim name, email, emailValid, picks, record, i, info, tie, title, message
name = FieldValue(FieldText("field0", 100))
If name = "" Then Page "Bracket not sent", "Please enter your name."
' Taken whole, never cut: an address too long for the rule is refused, not shortened.
email = Replace(OneLine(CStr(Request.Form("field1"))), " ", "")
emailValid = ValidEmail(email)
If email <> "" And Not emailValid Then Page "Bracket not sent", "Please enter a valid e-mail address."
picks = FieldText("picks", 1024)
If Not Matches(picks, "^[0-9]{1,2}(,[0-9]{1,2}){0,66}$") Then Page "Bracket not sent", "The bracket is not complete or not valid."

record = "JavaName:" & name & ":END" & vbLf
If emailValid Then record = record & "JavaEmail:" & email & ":END" & vbLf Else record = record & "JavaEmail::END" & vbLf
For i = 2 To 6
    info = FieldValue(FieldText("field" & i, 1000))
    If info <> "" Then record = record & "JavaInfo" & (i - 1) & ":" & info & ":END" & vbLf
Next
tie = Replace(FieldValue(FieldText("tiebreaker", 20)), " ", "")
If tie <> "" Then record = record & "JavaTiebreaker:" & tie & ":END" & vbLf
record = record & "JavaData:" & picks & ":END" & vbLf

If Not Take("client:" & Request.ServerVariables("REMOTE_ADDR"), PostsPerClient, PostWindow) Then
    Response.Status = "429 Too Many Requests"
    Page "Bracket not sent", "Too many brackets were sent from your address in a short time. Please try again later."
End If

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
' The entrant's copy: fixed wording and the picks as numbers, nothing else that
' was typed, only to the bracket's own address and only so often.
If emailValid Then
    If Take("copy:" & LCase(email), CopiesPerAddress, 86400) Then
        message.ClearRecipients
        message.ReplyTo = ""
        message.AddRecipient email
        message.Subject = "Your Tallyhouse bracket was received"
        message.Body = "Your bracket was received and sent to the pool manager." & vbLf & vbLf & _
            "Your picks, as team numbers of games 1 to 67:" & vbLf & picks & vbLf & vbLf & _
            "If you did not send a bracket, you can ignore this message." & vbLf
        message.Send MailServer
    End If
End If

If RedirectPage <> "" Then
    Response.Redirect RedirectPage
Else
    Page "Bracket received", "Your bracket was sent to the pool manager. Thank you!"
End If
%>
